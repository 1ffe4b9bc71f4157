// The page in headless Chromium (SwiftShader's WebGL2), phone-sized, while autoplay plays level 1 with the
// crowd held at CROWD skiers (`&crowd=N`, the page's `--crowd N`): milliseconds from navigation to the first
// frame the game draws, and the level's frames a second, read from the line the game writes when the level
// ends (its frames over its wall time, from the level's start to its finish screen), as the native window's
// figure is read. Prints:
//   web first_frame_ms=T fps=F frames=N ms=M
//   node page.mjs PAGE_DIR NODE_MODULES [CROWD]
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { startServer } from '../../scripts/web/serve.mjs';

const require = createRequire(import.meta.url);
const [dir, modules, crowd = '300'] = process.argv.slice(2);
const { chromium } = require(`${modules}/playwright-core`);
const server = await startServer(dir);
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
    hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  // The game's first frame is its first swap: the first animation frame after main has started.
  await page.addInitScript(() => {
    const first = () => {
      if (window.Module && Module.calledRun) window.snowFirstFrame = performance.now();
      else requestAnimationFrame(first);
    };
    requestAnimationFrame(first);
  });
  await page.goto(`${server.url}/index.html?autoplay&levels=1&crowd=${crowd}&seed=3&mute`);
  await page.waitForFunction(() => window.snowFirstFrame, null, { timeout: 60_000 });
  const first = await page.evaluate(() => window.snowFirstFrame);
  const ended = /^run 1: level 1 .*, (\d+) frames \([0-9.]+ s simulated, ([0-9.]+) ms\)/;
  await page.waitForEvent('console', { predicate: () => lines.some((l) => ended.test(l)), timeout: 600_000 });
  const [, frames, ms] = lines.find((l) => ended.test(l)).match(ended);
  console.log(`web first_frame_ms=${first.toFixed(0)} fps=${(frames / (ms / 1000)).toFixed(1)} frames=${frames} ms=${ms}`);
} finally {
  await browser.close();
  server.close();
}
