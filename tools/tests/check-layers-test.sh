#!/usr/bin/env bash
# The layer check on a planted tree (tools/tests/layers): it must fail and name every bad
# include, and nothing else.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$("$here/../check-layers.sh" "$here/layers" 2>&1)
code=$?
status=0
if ((code != 1)); then
    echo "expected exit 1 from the planted tree, got $code"
    status=1
fi
expected=(
    'host/scene/UsesGame.h:3 includes "game/robots/Robot.h": host/ must not include game/'
    'host/scene/UsesFramework.cpp:3 includes "framework/Manager.h": host/ must not include framework/'
    'host/scene/UsesDemo.cpp:1 includes "demo/Spin.h": the engine must not depend on the demo'
    'game/player/UsesSdl.h:3 includes <SDL.h>: game/ must not use'
    'game/robots/UsesRigidbody.h:2 includes "host/physics/Rigidbody.h", which brings in <btBulletDynamicsCommon.h> (through host/physics/BulletBody.h)'
    'game/robots/Robot.cpp:3 includes <GL/glew.h>'
    'game/robots/Robot.cpp:4 includes <DetourCrowd.h>'
    'shell/UsesBot.h:3 includes "bot/Autoplayer.h": shell/ must not include bot/'
    'game/player/KnowsBrowser.cpp:3 names __EMSCRIPTEN__: only host/ and app/ may know the platform'
    'game/extra/ is not in the subsystems'"'"' order'
    'game/player/SeesRobots.h:3 includes "game/robots/UsesRigidbody.h": player/ comes before robots/ and must not include it'
    'game/player/SeesRobots.cpp:3 includes "game/robots/UsesRigidbody.h": player/ comes before robots/ and must not include it'
    'game/player/SeesRobots.cpp:4 includes "game/GameComponents.h": a subsystem must not include game/ itself'
    '13 include(s) point the wrong way'
)
for e in "${expected[@]}"; do
    if ! grep -qF -- "$e" <<<"$out"; then
        echo "missing from the report: $e"
        status=1
    fi
done
for ok in Fine.h Clean.h Clean.cpp DemoFixtureTest.cpp ProgramFixtureTest.cpp SeesPlayer.cpp \
    Shared.h SeesEverythingTest.cpp; do
    if grep -q "^layer check: [^ ]*$ok:" <<<"$out"; then
        echo "reported a file that is fine: $ok"
        status=1
    fi
done
if ((status)); then
    printf 'the check said:\n%s\n' "$out"
fi
exit $status
