#!/bin/sh
# Runs a drawn-frame test program on its own virtual X server with Mesa's software renderer.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: drawn-frame tests skipped (scripts/setup installs xvfb)"
    exit 77
fi
export SDL_VIDEODRIVER=x11
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 540x960x24" "$@"
