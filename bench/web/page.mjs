// The page in headless Chromium (SwiftShader's WebGL2), phone-sized: milliseconds from navigation to the
// first frame the game draws, and frames a second while autoplay plays level 1. Prints:
//   web first_frame_ms=T fps=F
//   node page.mjs PAGE_DIR NODE_MODULES
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { startServer } from '../../scripts/web/serve.mjs';

const require = createRequire(import.meta.url);
const [dir, modules] = process.argv.slice(2);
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
  // The game's first frame is its first swap: the first animation frame after main has started.
  await page.addInitScript(() => {
    window.snowFrames = 0;
    const count = () => {
      if (window.Module && Module.calledRun) {
        if (!window.snowFirstFrame) window.snowFirstFrame = performance.now();
        ++window.snowFrames;
      }
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  await page.goto(`${server.url}/index.html?autoplay&levels=1&seed=3&mute`);
  await page.waitForFunction(() => window.snowFirstFrame, null, { timeout: 60_000 });
  const first = await page.evaluate(() => window.snowFirstFrame);
  await page.waitForTimeout(5000);
  const [f0, t0] = await page.evaluate(() => [window.snowFrames, performance.now()]);
  await page.waitForTimeout(10_000);
  const [f1, t1] = await page.evaluate(() => [window.snowFrames, performance.now()]);
  console.log(`web first_frame_ms=${first.toFixed(0)} fps=${((f1 - f0) / ((t1 - t0) / 1000)).toFixed(1)}`);
} finally {
  await browser.close();
  server.close();
}
