# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The fixed-seed generator the asset scripts share, so that the noise in the
art and the sounds never changes from one run to the next."""


class Rng:
    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s >> 8

    def uniform(self):
        return self.next() / float(1 << 24)

    def noise(self):
        return self.uniform() * 2.0 - 1.0
