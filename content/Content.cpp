int x_content;
