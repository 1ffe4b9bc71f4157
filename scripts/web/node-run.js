// Starts a wasm program of the web build under node from any working folder: node node-run.js GAME.js ARGS...
// The program's preloaded data file is looked up beside it rather than in the working folder (the loader
// asks Module.locateFile, which has to exist before the loader's first line runs), and the program reads
// its own command line from ARGS as it would natively.
const fs = require('fs');
const path = require('path');
const game = path.resolve(process.argv[2]);
process.argv.splice(1, 2, game);
const dir = path.dirname(game);
const start = new Function('require', '__dirname', '__filename', 'module', 'Module', fs.readFileSync(game, 'utf8'));
start(require, dir, game, { exports: {} }, { locateFile: (file) => path.join(dir, file) });
