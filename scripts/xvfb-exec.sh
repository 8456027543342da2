#!/usr/bin/env bash
# Runs a command under its own virtual X server. The framework's windows ask for window-manager
# atoms that a bare server has not interned yet; interning them first keeps those requests valid.
set -euo pipefail
if [ -z "${QV_XVFB_INNER:-}" ]; then
  export QV_XVFB_INNER=1
  exec xvfb-run -a -s "-noreset" "$0" "$@"
fi
for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE \
            _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN \
            _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO _MOTIF_WM_HINTS \
            _NET_WM_ALLOWED_ACTIONS _NET_FRAME_EXTENTS _NET_WORKAREA _WIN_HINTS \
            KWM_WIN_DECORATION _KDE_NET_WM_WINDOW_TYPE_OVERRIDE; do
  xprop -root -f "$atom" 32c -set "$atom" 0
done
exec "$@"
