def pictures(*args):
    return []
