# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""What the differential runs share: the seed that makes every run read the same input lines
(TARVELIN_DIFF_SEED picks others), and how many differing lines a report shows in full."""

SEED = 20050213
SHOWN = 5
