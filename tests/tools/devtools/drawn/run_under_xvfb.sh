#!/bin/sh
# Runs a window test program on its own virtual X server (a portrait phone-sized screen) with Mesa's
# software renderer; exits 77 (skipped) when Xvfb is not installed.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: window tests skipped (scripts/setup installs xvfb)"
    exit 77
fi
export SDL_VIDEODRIVER=x11
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1080x1920x24" "$@"
