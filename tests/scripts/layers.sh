#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The sources keep to their layers: nothing includes a higher layer, the
# room and its entities include nothing that draws, plays or rumbles, and no
# files include each other in a circle (tools/check_layers.py says how).
set -euo pipefail
python3 tools/check_layers.py .
