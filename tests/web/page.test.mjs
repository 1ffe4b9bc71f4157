// The page in headless Chromium (Debian's), in a phone-sized touch viewport, served from 127.0.0.1: it draws,
// autoplay wins, a reload resumes, touch plays, a second visit loads offline, and failures read as messages.
//   node --test tests/web/page.test.mjs      (scripts/web/test-page sets the paths up)
// SNOW_WEB_PAGE: the laid-out page (build/web); SNOW_NODE_MODULES: where playwright-core is;
// SNOW_SCREENSHOT: where to save a picture of the running page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { startServer } from '../../scripts/web/serve.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require(`${process.env.SNOW_NODE_MODULES}/playwright-core`);
const page_dir = process.env.SNOW_WEB_PAGE;
// Software WebGL pays for every pixel: the page is drawn at a phone's pixel density once, to see it sharp,
// and at one pixel a point for the long runs.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
const sharpPhone = { ...phone, deviceScaleFactor: 2 };
const levelTimeout = 180_000;

let server;
let browser;

before(async () => {
  server = await startServer(page_dir);
  browser = await chromium.launch({
    executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Runs `use` in a fresh phone-sized context (its own storage and service workers), closed after.
async function inPhone(use, device = phone) {
  const context = await browser.newContext(device);
  try {
    return await use(context);
  } finally {
    await context.close();
  }
}

// A page that keeps what its console said; `errors` are console errors and uncaught exceptions.
async function open(context, query = '') {
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${server.url}/index.html${query}`);
  return { page, lines, errors };
}

async function waitForLine(page, lines, pattern, timeout = levelTimeout) {
  const said = lines.find((l) => pattern.test(l));
  if (said) return said;
  return page.waitForEvent('console', { predicate: () => lines.some((l) => pattern.test(l)), timeout })
    .catch(() => assert.fail(`no console line like ${pattern}; the last lines:\n${lines.slice(-8).join('\n')}`))
    .then(() => lines.find((l) => pattern.test(l)));
}

const running = (page) => page.waitForFunction(() => document.body.classList.contains('running'), null,
  { timeout: 60_000 });

// The store's folder is copied to IndexedDB after each write; waits for a copy made after now.
const copied = (page) => page.evaluate(() => new Promise((done) => {
  Module.onDataCopied = done;
  Module.snowCopyData();
}));

// Colours seen in the canvas: a drawn frame has the slope, the sky and the skiers, not one flat colour.
async function colours(page) {
  const png = await page.locator('#canvas').screenshot();
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height).getContext('2d');
    c.drawImage(img, 0, 0);
    const d = c.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | d[i + 2] >> 4);
    return seen.size;
  }, png.toString('base64'));
}

test('the page draws its first frame as sharp as the screen, with no console error', async () => {
  await inPhone(async (context) => {
    const { page, errors } = await open(context, '?autoplay&seed=3&mute');
    await running(page);
    let seen = 0;
    for (let tries = 0; tries < 40 && seen <= 12; ++tries) {
      await page.waitForTimeout(500);
      seen = await colours(page);
    }
    assert.ok(seen > 12, `the canvas shows a drawn frame (${seen} colours)`);
    const size = await page.evaluate(() => [canvas.width, canvas.height, devicePixelRatio]);
    assert.deepEqual(size, [780, 1688, 2], 'the canvas has a pixel for each of the screen\'s');
    if (process.env.SNOW_SCREENSHOT) {
      await page.waitForTimeout(8000);
      await page.screenshot({ path: process.env.SNOW_SCREENSHOT });
    }
    assert.deepEqual(errors, []);
  }, sharpPhone);
});

test('autoplay wins level 1 and a reload resumes at level 2', async () => {
  await inPhone(async (context) => {
    const { page, lines, errors } = await open(context, '?autoplay&levels=1&seed=3&mute');
    await running(page);
    assert.match(await waitForLine(page, lines, /^run 1: level 1 /), /level 1 won/);
    await page.waitForFunction(() => window.snowcrowdExitStatus === 0);
    assert.equal(await page.evaluate(() => window.snowcrowdFailed), undefined, 'a finished run is no failure');
    await copied(page);
    assert.deepEqual(errors, []);

    lines.length = 0;
    await page.reload();
    await running(page);
    await waitForLine(page, lines, /^run 1: level 2 /);
    assert.deepEqual(errors, []);
  });
});

test('a touch press-and-drag starts a run and steers it to its end', async () => {
  await inPhone(async (context) => {
    const { page, lines, errors } = await open(context, '?seed=5&mute');
    await running(page);
    await page.waitForTimeout(2000);
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    // The start screen takes a press anywhere, even on its "HOLD & DRAG TO STEER" words (y 627 here) as the
    // screen still fades in; the finger then stays down and sweeps, lifting now and then as a player's does.
    // The level writes its line as it ends, when its end screen opens.
    const ended = () => lines.some((l) => /^run 1: /.test(l));
    for (let press = 0; press < 30 && !ended(); ++press) {
      const y = 627;
      let x = 195;
      await touch('touchStart', x, y);
      for (let step = 0; step < 40 && !ended(); ++step) {
        x = 195 + 60 * Math.sin(step / 6);
        await touch('touchMove', x, y);
        await page.waitForTimeout(50);
      }
      await touch('touchEnd', x, y);
      await page.waitForTimeout(300);
    }
    assert.match(await waitForLine(page, lines, /^run 1: level 1 /, 10_000), /level 1 (won|lost)/);
    assert.equal(await page.evaluate(() => Module.snowAudioState()), 'running', 'the first touch starts the sound');
    const analytics = await page.evaluate(() => FS.readFile('/data/snowcrowd/analytics.jsonl', { encoding: 'utf8' }));
    assert.match(analytics, /start/i, 'the run was started by the touch');
    assert.deepEqual(errors, []);
  });
});

test('after one visit the page loads and plays with the network off', async () => {
  await inPhone(async (context) => {
    const { page, errors } = await open(context, '?mute');
    await running(page);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => new Promise((done) => {
      if (navigator.serviceWorker.controller) done();
      else navigator.serviceWorker.addEventListener('controllerchange', done);
    })));
    await page.close();
    await context.setOffline(true);
    const offline = await open(context, '?autoplay&levels=1&seed=2&mute');
    await running(offline.page);
    await waitForLine(offline.page, offline.lines, /^run 1: level /);
    assert.deepEqual([...errors, ...offline.errors], []);
  });
});

test('what keeps the game from running is said in the page, not left as a blank canvas', async (t) => {
  const cases = [
    { name: 'no WebGL2', setup: (c) => c.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    }), expect: /needs WebGL 2/ },
    { name: 'the wasm does not download', setup: (c) => c.route(/snowcrowd\.(wasm|data)$/, (r) => r.abort()),
      expect: /could not be downloaded/ },
    { name: 'a flag a browser has no use for', query: '?report=r.json', expect: /could not start/,
      line: /not expected: .*--report/ },
    { name: 'a crowd out of range', query: '?autoplay&crowd=5000', expect: /could not start/,
      line: /--crowd expects a whole number of skiers from 1 to 3000 \(got "5000"\)/ },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      await inPhone(async (context) => {
        if (c.setup) await c.setup(context);
        const { page, lines } = await open(context, c.query || '');
        await page.waitForFunction(() => window.snowcrowdFailed, null, { timeout: 60_000 });
        assert.match(await page.locator('#message').textContent(), c.expect);
        if (c.line) assert.ok(lines.some((l) => c.line.test(l)), lines.join('\n'));
      });
    });
  }
});
