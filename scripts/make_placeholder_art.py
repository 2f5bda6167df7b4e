#!/usr/bin/env python3
"""Writes the placeholder pictures under content/sprites/art/: flat shapes with dark outlines and a
label, one PNG each (RGBA, written with zlib; Python 3 standard library only). The pictures the goods
catalogue names (goods, money, bags, moods, payments, power-ups, the receipt) also go into one PAM
atlas per folder under content/sprites/<folder>/ with a <name>.sprite.json each, so they load without
a PNG decoder (headless runs and tests read the same content). Run from anywhere:
    python3 scripts/make_placeholder_art.py
The output is deterministic, so rerunning it changes no file unless this script changed."""

import json
import os
import struct
import zlib

SPRITES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")
OUT = os.path.join(SPRITES, "art")

# A 3 x 5 pixel font: each glyph is five rows of three bits.
FONT = {
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011", "D": "110101101101110",
    "E": "111100110100111", "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "J": "001001001101010", "K": "101101110101101", "L": "100100100100111",
    "M": "101111111101101", "N": "101111111111101", "O": "010101101101010", "P": "110101110100100",
    "Q": "010101101110011", "R": "110101110101101", "S": "011100010001110", "T": "111010010010010",
    "U": "101101101101111", "V": "101101101101010", "W": "101101111111101", "X": "101101010101101",
    "Y": "101101010010010", "Z": "111001010100111", "0": "111101101101111", "1": "010110010010111",
    "2": "110001010100111", "3": "110001010001110", "4": "101101111001001", "5": "111100110001110",
    "6": "011100111101111", "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    " ": "000000000000000", "$": "011110010011110", ".": "000000000000010",
    "+": "000010111010000", "-": "000000111000000", "!": "010010010000010", "?": "110001010000010",
}

OUTLINE = (30, 30, 36, 255)


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.px[i:i + 4] = bytes(c)

    def rect(self, x0, y0, x1, y1, fill, outline=OUTLINE, width=3):
        for y in range(y0, y1):
            for x in range(x0, x1):
                edge = x < x0 + width or x >= x1 - width or y < y0 + width or y >= y1 - width
                self.put(x, y, outline if edge else fill)

    def ellipse(self, cx, cy, rx, ry, fill, outline=OUTLINE, width=3):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
                if d <= 1.0:
                    inner = ((x + 0.5 - cx) / max(rx - width, 1)) ** 2 + ((y + 0.5 - cy) / max(ry - width, 1)) ** 2
                    self.put(x, y, fill if inner <= 1.0 else outline)

    def label(self, text, cy, scale, colour=OUTLINE):
        text = text.upper()
        width = len(text) * 4 * scale - scale
        x = (self.w - width) // 2
        y0 = cy - (5 * scale) // 2
        for ch in text:
            bits = FONT.get(ch, FONT[" "])
            for row in range(5):
                for col in range(3):
                    if bits[row * 3 + col] == "1":
                        for dy in range(scale):
                            for dx in range(scale):
                                self.put(x + col * scale + dx, y0 + row * scale + dy, colour)
            x += 4 * scale

    def pam(self):
        header = f"P7\nWIDTH {self.w}\nHEIGHT {self.h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
        return header.encode() + bytes(self.px)

    def blit(self, other, x0, y0):
        for y in range(other.h):
            i = (y * other.w) * 4
            j = ((y0 + y) * self.w + x0) * 4
            self.px[j:j + other.w * 4] = other.px[i:i + other.w * 4]

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 4:(y + 1) * self.w * 4]) for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def box(name, w, h, fill, text, scale=4, shape="rect"):
    p = Picture(w, h)
    if shape == "rect":
        p.rect(0, 0, w, h, fill)
    else:
        p.ellipse(w / 2, h / 2, w / 2, h / 2, fill)
    if text:
        p.label(text, h // 2, scale)
    return name, p


def belt():
    p = Picture(128, 256)
    p.rect(0, 0, 128, 256, (70, 72, 80, 255))
    for y in range(16, 256, 32):
        p.rect(6, y, 122, y + 4, (110, 112, 120, 255), outline=(110, 112, 120, 255))
    p.label("BELT", 128, 5, (230, 230, 230, 255))
    return "belt", p


def trash_can():
    p = Picture(128, 128)
    p.rect(20, 24, 108, 124, (120, 130, 120, 255))
    p.rect(12, 8, 116, 26, (90, 100, 90, 255))
    p.label("TRASH", 76, 4)
    return "trash_can", p


def customer(name, colour, text):
    p = Picture(128, 192)
    p.ellipse(64, 44, 34, 34, (240, 200, 160, 255))
    p.rect(20, 84, 108, 192, colour)
    p.label(text, 140, 4)
    return name, p


def coin(name, colour, text):
    p = Picture(96, 96)
    p.ellipse(48, 48, 46, 46, colour)
    p.label(text, 48, 4)
    return name, p


def rotten(name, w, h, fill, text, shape="rect"):
    _, p = box(name, w, h, fill, text, 3, shape)
    for (x, y, r) in ((w // 4, h // 3, 7), (3 * w // 4, 2 * h // 3, 6), (w // 2, 4 * h // 5, 5)):
        p.ellipse(x, y, r, r, (90, 110, 40, 255), outline=(60, 70, 30, 255), width=2)
    return name, p


def packed(name, w, h, fill, text, shape="rect"):
    p = Picture(w, h)
    p.rect(0, 0, w, h, (220, 235, 245, 255), outline=(120, 140, 160, 255))
    if shape == "rect":
        p.rect(8, 8, w - 8, h - 8, fill)
    else:
        p.ellipse(w / 2, h / 2, w / 2 - 8, h / 2 - 8, fill)
    p.label(text, h // 2, 3)
    return name, p


def fire():
    p = Picture(96, 96)
    p.ellipse(48, 60, 38, 34, (240, 90, 30, 255))
    p.ellipse(48, 66, 22, 22, (255, 210, 60, 255), outline=(255, 210, 60, 255))
    p.ellipse(48, 28, 14, 22, (240, 90, 30, 255))
    p.label("FIRE", 64, 3)
    return "fire", p


def extinguisher():
    p = Picture(64, 128)
    p.rect(14, 28, 50, 124, (210, 40, 40, 255))
    p.rect(24, 8, 40, 30, (60, 60, 60, 255))
    p.label("EXT", 76, 3, (250, 250, 250, 255))
    return "extinguisher", p


def dial_arc():
    # White, so the dial's zone colours tint it.
    p = Picture(64, 224)
    p.rect(0, 0, 64, 224, (255, 255, 255, 255))
    return "dial_arc", p


def dial_needle():
    p = Picture(24, 256)
    p.rect(0, 0, 24, 256, (255, 255, 255, 255))
    return "dial_needle", p


CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def wire(direction):
    # A white wire from the cell's middle to one side (tinted by the path's colour), over a white joint.
    p = Picture(64, 64)
    x0, y0, x1, y1 = {"left": (0, 23, 41, 41), "right": (23, 23, 64, 41),
                      "up": (23, 0, 41, 41), "down": (23, 23, 41, 64)}[direction]
    p.rect(x0, y0, x1, y1, WHITE, width=2)
    return "wire_" + direction, p


def ring(name, size, width, colour):
    p = Picture(size, size)
    c = size / 2
    p.ellipse(c, c, c - 1, c - 1, CLEAR, outline=OUTLINE, width=width + 4)
    p.ellipse(c, c, c - 3, c - 3, CLEAR, outline=colour, width=width)
    return name, p


def frame(name, size, colour, width):
    # A coloured band inside a dark edge, clear within.
    p = Picture(size, size)
    p.rect(0, 0, size, size, CLEAR, outline=OUTLINE, width=width + 2)
    p.rect(2, 2, size - 2, size - 2, CLEAR, outline=colour, width=width)
    return name, p


def lamp(name, fill, text):
    p = Picture(96, 96)
    p.ellipse(48, 48, 44, 44, fill)
    p.ellipse(36, 34, 10, 8, (255, 255, 255, 200), outline=(255, 255, 255, 200))
    if text:
        p.label(text, 62, 3)
    return name, p


def hand():
    p = Picture(96, 96)
    p.rect(30, 6, 52, 60, (250, 220, 190, 255))
    p.rect(18, 44, 80, 90, (250, 220, 190, 255))
    return "hand", p


# The catalogue's pictures: (folder, sprite name, picture name, pixels per unit). The world sizes
# follow from the pixels per unit: goods about half a unit high, coins half a unit, bags one unit.
ATLASES = [
    ("goods", [(n, n) for n in ("milk", "bread", "juice", "toy_car", "apple", "carrot", "milk_rotten", "bread_rotten",
                                "apple_rotten", "carrot_rotten", "apple_packed", "carrot_packed")], 200),
    ("money", [(n, n) for n in ("coin_5c", "coin_10c", "coin_25c", "bill_1", "bill_5", "bill_10", "bill_20",
                                "bill_50", "coin_1c", "coin_50c", "bill_2")], 200),
    ("bags", [("plastic", "plastic_bag"), ("paper", "paper_bag")], 128),
    ("moods", [("happy", "icon_happy"), ("sad", "icon_sad")], 100),
    ("payments", [("cash", "cash"), ("cash_lower", "cash_lower"), ("card", "card"), ("card_lower", "card_lower")],
     200),
    ("powerups", [("item_of_the_day", "item_of_the_day"), ("double_price", "double_price")], 100),
    ("misc", [("receipt", "receipt")], 200),
]


def write_atlases(pictures):
    by_name = dict(pictures)
    for folder, entries, ppu in ATLASES:
        parts = [(sprite, by_name[picture]) for sprite, picture in entries]
        width = sum(p.w for _, p in parts) + 2 * (len(parts) - 1)
        height = max(p.h for _, p in parts)
        atlas = Picture(width, height)
        x = 0
        os.makedirs(os.path.join(SPRITES, folder), exist_ok=True)
        for sprite, p in parts:
            # Bottom-aligned: a sprite's rect counts its rows from the atlas's bottom.
            atlas.blit(p, x, height - p.h)
            rect = {"x": x, "y": 0, "width": p.w, "height": p.h}
            with open(os.path.join(SPRITES, folder, sprite + ".sprite.json"), "w") as out:
                out.write(json.dumps({"texture": f"sprites/{folder}/{folder}.pam", "rect": rect,
                                      "pivot": {"x": 0.5, "y": 0.5}, "pixelsPerUnit": ppu}) + "\n")
            x += p.w + 2
        with open(os.path.join(SPRITES, folder, folder + ".pam"), "wb") as out:
            out.write(atlas.pam())


def main():
    goods = (200, 230, 255, 255)
    pictures = [
        box("counter", 560, 200, (176, 130, 86, 255), ""),
        belt(),
        box("scale", 128, 128, (200, 205, 215, 255), "SCALE"),
        box("scanner", 128, 128, (90, 200, 120, 255), "SCAN"),
        box("cash_register", 192, 128, (120, 150, 190, 255), "TILL"),
        trash_can(),
        box("bag_holder", 160, 160, (235, 225, 200, 255), "BAGS"),
        box("bag_slots", 256, 96, (160, 160, 170, 255), "SLOTS"),
        box("milk", 64, 96, (245, 245, 250, 255), "MILK", 3),
        box("bread", 96, 64, (215, 165, 90, 255), "BREAD", 3),
        box("juice", 64, 96, (255, 170, 40, 255), "JUICE", 3),
        box("toy_car", 96, 64, (220, 60, 60, 255), "CAR", 3),
        box("apple", 80, 80, (210, 40, 40, 255), "APPLE", 3, "ellipse"),
        box("carrot", 96, 48, (250, 130, 30, 255), "CARROT", 3),
        box("plastic_bag", 128, 128, (235, 240, 245, 255), "PLASTIC", 3),
        box("paper_bag", 128, 128, (200, 160, 110, 255), "PAPER", 3),
        coin("coin_1c", (170, 100, 60, 255), "1C"),
        coin("coin_5c", (180, 120, 70, 255), "5C"),
        coin("coin_10c", (200, 200, 210, 255), "10C"),
        coin("coin_25c", (220, 200, 90, 255), "25C"),
        coin("coin_50c", (230, 215, 120, 255), "50C"),
        box("bill_1", 160, 80, (150, 200, 150, 255), "$1"),
        box("bill_2", 160, 80, (170, 210, 190, 255), "$2"),
        box("bill_5", 160, 80, (150, 180, 220, 255), "$5"),
        box("bill_10", 160, 80, (230, 190, 140, 255), "$10"),
        box("bill_20", 160, 80, (200, 150, 200, 255), "$20"),
        box("bill_50", 160, 80, (240, 160, 150, 255), "$50"),
        box("card", 160, 100, (60, 90, 170, 255), "CARD"),
        customer("customer_1", (70, 120, 200, 255), "A"),
        customer("customer_2", (200, 90, 120, 255), "B"),
        customer("customer_3", (90, 170, 90, 255), "C"),
        box("panel", 256, 256, (245, 240, 225, 255), ""),
        box("button", 192, 64, (255, 200, 60, 255), "OK"),
        box("icon_happy", 64, 64, (120, 220, 120, 255), "OK", 3, "ellipse"),
        box("icon_sad", 64, 64, (230, 110, 110, 255), "NO", 3, "ellipse"),
        box("icon_cash", 64, 64, (150, 200, 150, 255), "$", 4),
        box("icon_card", 64, 64, (60, 90, 170, 255), "C", 4),
        box("icon_star", 64, 64, (255, 215, 60, 255), "X2", 3, "ellipse"),
        rotten("milk_rotten", 64, 96, (225, 230, 200, 255), "MILK"),
        rotten("bread_rotten", 96, 64, (160, 140, 80, 255), "BREAD"),
        rotten("apple_rotten", 80, 80, (140, 70, 40, 255), "APPLE", "ellipse"),
        rotten("carrot_rotten", 96, 48, (170, 110, 50, 255), "CARROT"),
        packed("apple_packed", 96, 80, (210, 40, 40, 255), "APPLE", "ellipse"),
        packed("carrot_packed", 112, 64, (250, 130, 30, 255), "CARROT"),
        box("cash", 160, 80, (150, 200, 150, 255), "CASH"),
        box("cash_lower", 160, 40, (120, 170, 120, 255), "CASH", 3),
        box("card_lower", 160, 40, (50, 75, 150, 255), "CARD", 3),
        box("item_of_the_day", 64, 64, (255, 215, 60, 255), "DAY", 3, "ellipse"),
        box("double_price", 64, 64, (250, 160, 60, 255), "X2", 3, "ellipse"),
        box("receipt", 64, 96, (250, 250, 245, 255), "BILL", 3),
        box("icon_lock", 64, 64, (150, 150, 160, 255), "LOCK", 3),
        box("icon_check", 64, 64, (120, 220, 120, 255), "+", 5, "ellipse"),
        box("icon_warning", 64, 64, (250, 200, 60, 255), "!", 6),
        hand(),
        box("dial_card", 256, 256, (245, 240, 225, 255), ""),
        dial_arc(),
        dial_needle(),
        box("dial_hub", 96, 96, (90, 95, 110, 255), "TAP", 3, "ellipse"),
        box("repair", 192, 96, (255, 200, 60, 255), "REPAIR", 3),
        box("wire_board", 256, 256, (60, 66, 80, 255), ""),
        box("wire_cell", 64, 64, (215, 220, 228, 255), ""),
        box("wire_terminal", 64, 64, WHITE, "", shape="ellipse"),
        wire("left"),
        wire("up"),
        wire("right"),
        wire("down"),
        box("wire_node", 24, 24, WHITE, "", shape="ellipse"),
        ring("wire_done", 64, 5, WHITE),
        frame("wire_hover", 64, (255, 230, 80, 255), 5),
        lamp("lamp_off", (110, 112, 122, 255), "OFF"),
        lamp("lamp_on", WHITE, "ON"),
        box("sort_board", 256, 320, (225, 205, 170, 255), ""),
        box("sort_shelf", 384, 32, (150, 100, 60, 255), ""),
        frame("sort_slot", 96, (90, 70, 50, 255), 4),
        box("sort", 192, 96, (255, 200, 60, 255), "SORT", 3),
        fire(),
        extinguisher(),
    ]
    os.makedirs(OUT, exist_ok=True)
    for name, picture in pictures:
        with open(os.path.join(OUT, name + ".png"), "wb") as out:
            out.write(picture.png())
    write_atlases(pictures)
    print(f"{len(pictures)} pictures in {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
