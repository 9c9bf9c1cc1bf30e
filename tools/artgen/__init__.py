"""Drawing code behind tools/gen_art.py."""
