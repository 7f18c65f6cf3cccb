#!/usr/bin/env python3
"""Draws the program's pictures (window icon, logos, splash pictures, combo arrow) from
simple shapes and writes them beside this script. Run it again after changing a shape."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # samples per pixel side, for smooth edges


class Canvas:
    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = [list(background) for _ in range(width * height)]

    def _blend(self, x, y, colour, coverage):
        if coverage <= 0:
            return
        r, g, b, a = colour
        a = a / 255.0 * coverage
        p = self.px[y * self.w + x]
        pa = p[3] / 255.0
        oa = a + pa * (1 - a)
        if oa <= 0:
            return
        for i, c in enumerate((r, g, b)):
            p[i] = round((c * a + p[i] * pa * (1 - a)) / oa)
        p[3] = round(oa * 255)

    def fill(self, inside, colour, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(x1) + 1), min(self.h, int(y1) + 1)
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            hits += 1
                self._blend(x, y, colour, hits / (SS * SS))

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour, (x0, y0, x1, y1))

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                  colour, (cx - rx, cy - ry, cx + rx, cy + ry))

    def polygon(self, points, colour):
        def inside(x, y):
            result = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    result = not result
                j = i
            return result
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(inside, colour, (min(xs), min(ys), max(xs), max(ys)))

    def vertical_gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = [round(top[i] + (bottom[i] - top[i]) * t) for i in range(4)]
            for x in range(self.w):
                self.px[y * self.w + x] = list(c)

    def png(self):
        raw = b"".join(b"\x00" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    def ico_image(self):
        # 32-bit BGRA bitmap, bottom-up, followed by an all-zero AND mask.
        header = struct.pack("<IiiHHIIiiII", 40, self.w, self.h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        rows = []
        for y in reversed(range(self.h)):
            rows.append(b"".join(bytes((p[2], p[1], p[0], p[3])) for p in self.px[y * self.w:(y + 1) * self.w]))
        mask_row = ((self.w + 31) // 32) * 4
        return header + b"".join(rows) + b"\x00" * (mask_row * self.h)


BLUE = (32, 96, 170, 255)
DARK = (24, 48, 90, 255)
ROOF = (196, 60, 44, 255)
WALL = (238, 232, 218, 255)
GLASS = (120, 180, 230, 255)
WHITE = (255, 255, 255, 255)


def house(c, x, y, s):
    """A house of size s with its top-left corner at x, y."""
    c.polygon([(x + s * 0.5, y), (x + s, y + s * 0.45), (x, y + s * 0.45)], ROOF)
    c.rect(x + s * 0.12, y + s * 0.45, x + s * 0.88, y + s, WALL)
    c.rect(x + s * 0.22, y + s * 0.55, x + s * 0.42, y + s * 0.72, GLASS)
    c.rect(x + s * 0.58, y + s * 0.55, x + s * 0.78, y + s * 0.72, GLASS)
    c.rect(x + s * 0.42, y + s * 0.78, x + s * 0.58, y + s, DARK)


def window_icon():
    images = []
    for size in (16, 32, 48):
        c = Canvas(size, size)
        c.ellipse(size / 2, size / 2, size / 2, size / 2, BLUE)
        house(c, size * 0.2, size * 0.18, size * 0.6)
        images.append(c)
    entries, data = b"", b""
    offset = 6 + 16 * len(images)
    for c in images:
        image = c.ico_image()
        entries += struct.pack("<BBBBHHII", c.w % 256, c.h % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
        data += image
    return struct.pack("<HHH", 0, 1, len(images)) + entries + data


def suite_logo():
    c = Canvas(96, 96)
    c.ellipse(48, 48, 46, 46, DARK)
    c.ellipse(48, 48, 40, 40, BLUE)
    house(c, 22, 20, 52)
    return c


def splash():
    c = Canvas(420, 240)
    c.vertical_gradient((214, 232, 248, 255), (120, 170, 220, 255))
    for i, (x, s) in enumerate(((40, 90), (150, 120), (290, 80))):
        house(c, x, 200 - s, s)
    c.rect(0, 200, 420, 240, (90, 130, 80, 255))
    return c


def arrow():
    c = Canvas(10, 7)
    c.polygon([(0, 0), (10, 0), (5, 7)], (60, 60, 60, 255))
    return c


def database_picture(up):
    c = Canvas(300, 200)
    c.vertical_gradient((236, 242, 248, 255), (200, 214, 232, 255))
    for top in (120, 90, 60):
        c.rect(60, top, 160, top + 30, BLUE)
        c.ellipse(110, top + 30, 50, 12, BLUE)
        c.ellipse(110, top, 50, 12, (80, 140, 210, 255))
    c.ellipse(110, 60, 50, 12, (120, 170, 230, 255))
    shaft = (205, 40, 235, 130) if up else (205, 60, 235, 150)
    c.rect(*shaft, (40, 150, 70, 255))
    if up:
        c.polygon([(190, 60), (250, 60), (220, 20)], (40, 150, 70, 255))
    else:
        c.polygon([(190, 130), (250, 130), (220, 170)], (40, 150, 70, 255))
    return c


def main():
    outputs = {
        "Velmora.ico": window_icon(),
        "Korvane.png": suite_logo().png(),
        "logo.png": splash().png(),
        "down_arrow.png": arrow().png(),
        "backup_static.png": database_picture(False).png(),
        "restore_static.png": database_picture(True).png(),
    }
    for name, data in outputs.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
