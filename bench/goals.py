# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""How every benchmark here judges a goal "at most LIMIT": the figure is measured on COPIES fresh
copies (of the programs, or of the page), one median for each, and the goal fails when the figure
is measurably above its limit: when even the low end of the one-sided 95% interval of the copies'
mean is above it. Two figures closer than one copy varies from the next are not told apart."""

import math
import statistics

COPIES = 7
T_ONE_SIDED_95 = 1.943  # Student's t for a one-sided 95% interval over COPIES copies (six degrees of freedom)


def interval(values):
    """The mean of the copies' figures, and the low and high ends of its one-sided 95% interval."""
    assert len(values) == COPIES, f"{len(values)} copies measured, the interval is for {COPIES}"
    mean = statistics.mean(values)
    half = T_ONE_SIDED_95 * statistics.stdev(values) / math.sqrt(len(values))
    return mean, mean - half, mean + half


def judge(goal, values, limit, unit):
    """Prints the goal's line with its figure and interval; whether the goal is met."""
    mean, low, high = interval(values)
    met = low <= limit
    print(f"goal: {goal}: {mean:.4f}{unit} (95% interval {low:.4f}{unit} to {high:.4f}{unit}), "
          f"{'pass' if met else 'FAIL'}")
    return met
