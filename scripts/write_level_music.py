#!/usr/bin/env python3
"""Writes the levels' music, content/music/<scene>.mid, as Standard MIDI Files (type 1,
General MIDI). Each song is an 8-bar loop in 4/4 whose strong hits (kick, snare, bass,
chords) all fall on beats, so the music and the level's beat clock agree; the hi-hat's
off-beats are soft. The tempo here must match the scene's BeatHolder (`orbdance validate`
checks it). Usage: scripts/write_level_music.py [content-dir]"""
import os
import struct
import sys

TPQ = 480
KICK, SNARE, HAT, CRASH = 36, 38, 42, 49


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track(events):
    """events: (tick, bytes); returns an MTrk chunk with an end of track at the last tick."""
    events = sorted(events, key=lambda e: (e[0], 0 if (e[1][0] & 0xF0) == 0x80 else 1))
    body, now = b"", 0
    for tick, data in events:
        body += vlq(tick - now) + data
        now = tick
    body += vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def note(events, channel, tick, key, velocity, length):
    events.append((tick, bytes([0x90 | channel, key, velocity])))
    events.append((tick + length, bytes([0x80 | channel, key, 0])))


def song(bpm, progression, programs):
    bars = len(progression)
    end = bars * 4 * TPQ
    tempo = round(60_000_000 / bpm)
    meta = [(0, b"\xff\x03" + vlq(5) + b"tempo"), (0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
            (0, b"\xff\x58\x04\x04\x02\x18\x08"), (end, b"\xff\x01\x00")]
    drums, bass, keys, lead = [], [], [], []
    bass_ch, keys_ch, lead_ch = 0, 1, 2
    for ch, (events, program, volume) in enumerate(zip((bass, keys, lead), programs, (100, 80, 90))):
        events.append((0, bytes([0xC0 | ch, program])))
        events.append((0, bytes([0xB0 | ch, 7, volume])))
    for bar, (root, chord, melody) in enumerate(progression):
        for beat in range(4):
            t = (bar * 4 + beat) * TPQ
            note(drums, 9, t, KICK if beat % 2 == 0 else SNARE, 118 if beat % 2 == 0 else 104, TPQ // 4)
            note(drums, 9, t + TPQ // 2, HAT, 40, TPQ // 8)
            note(bass, bass_ch, t, root - 24 + (12 if beat == 2 else 0), 100, TPQ * 3 // 4)
            if melody[beat] is not None:
                note(lead, lead_ch, t, melody[beat], 84, TPQ * 7 // 8)
        if bar == 0:
            note(drums, 9, 0, CRASH, 90, TPQ)
        for k in chord:
            note(keys, keys_ch, bar * 4 * TPQ, k, 70, TPQ * 2)
    tracks = [track(meta), track(drums), track(bass), track(keys), track(lead)]
    return b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TPQ) + b"".join(tracks)


C, D, E, F, G, A, B = 60, 62, 64, 65, 67, 69, 71
# (root, chord, melody per beat); None is a rest.
LEVEL1 = [(C, [C, E, G], [E + 12, None, G, C + 12]), (G, [B - 12, D, G], [D + 12, None, B, G]),
          (A, [C, E, A], [C + 12, None, A, E]), (F, [C, F, A], [A, None, C + 12, F]),
          (C, [C, E, G], [G, E, G, C + 12]), (G, [B - 12, D, G], [B, None, D + 12, B]),
          (F, [C, F, A], [A, C + 12, A, F]), (G, [B - 12, D, G], [G, None, None, None])]
LEVEL2 = [(A, [A - 12, C, E], [E + 12, None, C + 12, A]), (F, [A - 12, C, F], [C + 12, None, A, F]),
          (C, [C, E, G], [G, None, E, C + 12]), (G, [B - 12, D, G], [D + 12, None, B, G]),
          (A, [A - 12, C, E], [A, C + 12, E + 12, C + 12]), (F, [A - 12, C, F], [A, None, F, C + 12]),
          (D, [D, F, A], [F + 12, None, D + 12, A]), (E, [B - 12, E, G + 1], [G + 1 + 12, None, None, None])]

LEVEL3 = [(F, [A - 12, C, F], [A, None, C + 12, A]), (C, [C, E, G], [G, None, E, C]),
          (D, [D, F, A], [F, None, A, D + 12]), (A - 12, [A - 12, C, E], [E, None, C, None]),
          (F, [A - 12, C, F], [C + 12, A, F, A]), (G, [B - 12, D, G], [B, None, D + 12, G]),
          (C, [C, E, G], [E + 12, None, C + 12, G]), (C, [C, E, G], [C + 12, None, None, None])]
LEVEL4 = [(E, [E, G, B], [B, None, E + 12, B]), (C, [C, E, G], [G, None, C + 12, E]),
          (D, [D, F + 1, A], [A, None, D + 12, F + 1]), (B - 12, [B - 12, D, F + 1], [F + 1, B, None, D + 12]),
          (E, [E, G, B], [E + 12, B, G, B]), (C, [C, E, G], [C + 12, None, E + 12, C + 12]),
          (A - 12, [A - 12, C, E], [E + 12, None, C + 12, A]), (B - 12, [B - 12, D + 1, F + 1], [B, None, None, None])]
LEVEL5 = [(D, [D, F, A], [D + 12, A, F + 12, D + 12]), (B - 12, [B - 12, D, F], [F + 12, None, D + 12, B]),
          (G, [B - 12, D, G], [G + 12, D + 12, B, D + 12]), (A - 12, [C + 1, E, A], [E + 12, None, C + 1 + 12, A]),
          (D, [D, F, A], [A, D + 12, F + 12, A + 12]), (B - 12, [B - 12, D, F], [F + 12, D + 12, B, F]),
          (G, [B - 12, D, G], [D + 12, G + 12, D + 12, B]), (A - 12, [C + 1, E, A], [A, None, None, None])]

LEVEL6 = [(B - 12, [B - 12, D, F + 1], [F + 1 + 12, None, D + 12, B]), (G, [B - 12, D, G], [D + 12, None, B, G]),
          (D, [D, F + 1, A], [A, None, F + 1, D + 12]), (A - 12, [C + 1, E, A], [E + 12, None, C + 1 + 12, A]),
          (B - 12, [B - 12, D, F + 1], [B, D + 12, F + 1 + 12, D + 12]), (E, [E, G, B], [G + 12, None, E + 12, B]),
          (G, [B - 12, D, G], [D + 12, B, G, B]), (F + 1, [A + 1 - 12, C + 1, F + 1], [F + 1, None, None, None])]
LEVEL7 = [(G, [B - 12, D, G], [G + 12, D + 12, B, D + 12]), (E, [E, G, B], [B, None, E + 12, G + 12]),
          (C, [C, E, G], [E + 12, None, C + 12, G]), (D, [D, F + 1, A], [F + 1 + 12, None, D + 12, A]),
          (G, [B - 12, D, G], [B, D + 12, G + 12, D + 12]), (B - 12, [B - 12, D + 1, F + 1], [D + 1 + 12, None, B, F + 1]),
          (C, [C, E, G], [G, C + 12, E + 12, C + 12]), (D, [D, F + 1, A], [D + 12, None, None, None])]
LEVEL8 = [(C, [C, E - 1, G], [G + 12, E - 1 + 12, C + 12, G]), (A - 1 - 12, [C, E - 1, A - 1], [A - 1 + 12, None, E - 1 + 12, C + 12]),
          (E - 1, [E - 1, G, B - 1], [B - 1 + 12, None, G + 12, E - 1 + 12]), (B - 1 - 12, [B - 1 - 12, D, F], [F + 12, D + 12, B - 1, D + 12]),
          (C, [C, E - 1, G], [C + 12, G + 12, E - 1 + 12, G + 12]), (F, [C, F, A - 1], [A - 1 + 12, None, F + 12, C + 12]),
          (A - 1 - 12, [C, E - 1, A - 1], [E - 1 + 12, C + 12, A - 1, C + 12]), (G, [B - 12, D, G], [G, None, None, None])]

# Level 9 answers each phrase with its mirror image (B minor); level 10 is the finale's
# fanfare (G major).
LEVEL9 = [(B - 12, [B - 12, D, F + 1], [F + 1 + 12, None, D + 12, B]), (G, [B - 12, D, G], [G + 12, None, D + 12, B]),
          (D, [D, F + 1, A], [A + 12, F + 1 + 12, D + 12, A]), (A - 12, [C + 1, E, A], [E + 12, None, C + 1 + 12, A]),
          (B - 12, [B - 12, D, F + 1], [B, D + 12, F + 1 + 12, B + 12]), (G, [B - 12, D, G], [B, D + 12, G + 12, D + 12]),
          (E, [E, G, B], [G + 12, E + 12, B, G]), (F + 1, [C + 1, F + 1, A + 1], [F + 1 + 12, None, None, None])]
LEVEL10 = [(G, [B - 12, D, G], [D + 12, G + 12, B + 12, G + 12]), (D, [D, F + 1, A], [A + 12, None, F + 1 + 12, D + 12]),
           (E, [E, G, B], [B + 12, G + 12, E + 12, B]), (C, [C, E, G], [G + 12, None, E + 12, C + 12]),
           (G, [B - 12, D, G], [G + 12, B + 12, D + 12, G + 12]), (C, [C, E, G], [E + 12, G + 12, E + 12, C + 12]),
           (A - 12, [A - 12, C, E], [C + 12, E + 12, A, C + 12]), (D, [D, F + 1, A], [D + 12, None, None, None])]

SONGS = {"level1": (120, LEVEL1, (38, 4, 80)), "level2": (110, LEVEL2, (33, 5, 81)),
         "level3": (100, LEVEL3, (32, 0, 73)), "level4": (128, LEVEL4, (39, 88, 81)),
         "level5": (140, LEVEL5, (38, 5, 30)), "level6": (115, LEVEL6, (33, 4, 71)),
         "level7": (132, LEVEL7, (38, 88, 80)), "level8": (136, LEVEL8, (39, 5, 81)),
         "level9": (144, LEVEL9, (38, 91, 80)), "level10": (150, LEVEL10, (33, 61, 56))}

if __name__ == "__main__":
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    os.makedirs(os.path.join(content, "music"), exist_ok=True)
    for name, (bpm, progression, programs) in SONGS.items():
        with open(os.path.join(content, "music", name + ".mid"), "wb") as f:
            f.write(song(bpm, progression, programs))
