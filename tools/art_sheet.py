#!/usr/bin/env python3
"""Contact sheets of the game's SVG art, rasterised by SDL2_image: the same reader the
game uses, so what the sheet shows is what the game draws.

    python3 tools/art_sheet.py OUT.png FILE.svg...          # one tile per file
    python3 tools/art_sheet.py --tint OUT.png FILE.svg...   # three tiles a picture:
                                                            # untinted, player, enemy

Masks ("x.mask.svg") are applied the way the renderer does: drawn over the picture,
multiplied by the tint. Needs only Python and the SDL2 and SDL2_image libraries.
"""
import argparse
import ctypes
import ctypes.util
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))


class Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("w", ctypes.c_int), ("h", ctypes.c_int)]


class Surface(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p), ("w", ctypes.c_int),
                ("h", ctypes.c_int), ("pitch", ctypes.c_int), ("pixels", ctypes.c_void_p)]


def load_libs():
    sdl = ctypes.CDLL(ctypes.util.find_library("SDL2") or "libSDL2-2.0.so.0")
    img = ctypes.CDLL(ctypes.util.find_library("SDL2_image") or "libSDL2_image-2.0.so.0")
    P = ctypes.POINTER(Surface)
    img.IMG_Load.restype = P
    img.IMG_Load.argtypes = [ctypes.c_char_p]
    img.IMG_SavePNG.argtypes = [P, ctypes.c_char_p]
    sdl.SDL_CreateRGBSurfaceWithFormat.restype = P
    sdl.SDL_CreateRGBSurfaceWithFormat.argtypes = [ctypes.c_uint32, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_uint32]
    sdl.SDL_FillRect.argtypes = [P, ctypes.POINTER(Rect), ctypes.c_uint32]
    sdl.SDL_UpperBlitScaled.argtypes = [P, ctypes.POINTER(Rect), P, ctypes.POINTER(Rect)]
    sdl.SDL_SetSurfaceColorMod.argtypes = [P, ctypes.c_uint8, ctypes.c_uint8, ctypes.c_uint8]
    sdl.SDL_SetSurfaceBlendMode.argtypes = [P, ctypes.c_int]
    sdl.SDL_FreeSurface.argtypes = [P]
    sdl.SDL_GetError.restype = ctypes.c_char_p
    sdl.SDL_ConvertSurfaceFormat.restype = P
    sdl.SDL_ConvertSurfaceFormat.argtypes = [P, ctypes.c_uint32, ctypes.c_uint32]
    return sdl, img


ARGB8888 = 0x16362004
BLEND = 1


def hex_rgb(c):
    return tuple(int(c[i:i + 2], 16) for i in (1, 3, 5))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tint", action="store_true")
    ap.add_argument("--tile", type=int, default=160)
    ap.add_argument("--cols", type=int, default=0)
    ap.add_argument("out")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()

    from artgen.palette import tint_preview
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    player, enemy = tint_preview(os.path.join(root, "assets", "config"))
    tints = [None, hex_rgb(player), hex_rgb(enemy)] if args.tint else [None]

    sdl, img = load_libs()
    tiles = len(args.files) * len(tints)
    cols = args.cols or min(tiles, 8 if not args.tint else 9)
    rows = (tiles + cols - 1) // cols
    t = args.tile
    sheet = sdl.SDL_CreateRGBSurfaceWithFormat(0, cols * t, rows * t, 32, ARGB8888)
    sdl.SDL_FillRect(sheet, None, 0xFF7F8C99)
    k = 0
    failed = 0
    for f in args.files:
        pic = img.IMG_Load(f.encode())
        if not pic:
            print(f"cannot read {f}: {sdl.SDL_GetError().decode()}", file=sys.stderr)
            failed += 1
            k += len(tints)
            continue
        mpath = f[:-4] + ".mask.svg"
        mask = img.IMG_Load(mpath.encode()) if os.path.exists(mpath) else None
        w, h = pic.contents.w, pic.contents.h
        s = min((t - 8) / w, (t - 8) / h)
        dw, dh = max(1, int(w * s)), max(1, int(h * s))
        for tint in tints:
            x, y = (k % cols) * t, (k // cols) * t
            # checker backdrop so transparency shows
            for cy in range(0, t, 16):
                for cx in range(0, t, 16):
                    c = 0xFF9AA5B1 if ((cx + cy) // 16) % 2 else 0xFF8A95A1
                    sdl.SDL_FillRect(sheet, ctypes.byref(Rect(x + cx, y + cy, 16, 16)), c)
            dst = Rect(x + (t - dw) // 2, y + (t - dh) // 2, dw, dh)
            sdl.SDL_SetSurfaceBlendMode(pic, BLEND)
            sdl.SDL_UpperBlitScaled(pic, None, sheet, ctypes.byref(dst))
            if mask:
                r, g, b = tint if tint else (255, 255, 255)
                sdl.SDL_SetSurfaceBlendMode(mask, BLEND)
                sdl.SDL_SetSurfaceColorMod(mask, r, g, b)
                dst = Rect(x + (t - dw) // 2, y + (t - dh) // 2, dw, dh)
                sdl.SDL_UpperBlitScaled(mask, None, sheet, ctypes.byref(dst))
            k += 1
        sdl.SDL_FreeSurface(pic)
        if mask:
            sdl.SDL_FreeSurface(mask)
    img.IMG_SavePNG(sheet, args.out.encode())
    sdl.SDL_FreeSurface(sheet)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
