// The generated snippet and the preview page in headless Chromium: what the player frame
// requests, how the player is laid out, and how the overlay answers the mouse. The player's
// own hosts are answered locally (the frame's request is recorded), everything else is
// served from 127.0.0.1.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { chromium } from 'playwright-core';

const makeSnippets = process.env.CLIPWRIGHT_MAKE_SNIPPETS;
const previewServe = process.env.CLIPWRIGHT_PREVIEW_SERVE;
const screenshotDir = process.env.CLIPWRIGHT_SCREENSHOT_DIR; // set by hand to refresh docs/

const PLAYER_HOSTS = /^https:\/\/www\.youtube(-nocookie)?\.com\//;
const QUERY = '?wmode=transparent&modestbranding=1&title=&autoplay=1&rel=0&controls=0';
const EMBED = 'https://www.youtube.com/embed/Vid_eo-1234';
const MODERN_QUERY = QUERY + '&start=90&mute=1&loop=1&playlist=Vid_eo-1234';

// Stands in for the player: a dark box with a play sign, so that screenshots look the part.
const PLAYER_PAGE =
  '<!DOCTYPE html><html><body style="margin:0;height:100vh;background:#181818;display:flex;' +
  'align-items:center;justify-content:center"><div style="width:68px;height:48px;' +
  'border-radius:12px;background:#e33;display:flex;align-items:center;justify-content:center">' +
  '<div style="border-left:18px solid #fff;border-top:11px solid transparent;' +
  'border-bottom:11px solid transparent"></div></div></body></html>';

let folder;
let server;
let origin;
let browser;

before(async () => {
  assert.ok(makeSnippets && previewServe,
    'CLIPWRIGHT_MAKE_SNIPPETS and CLIPWRIGHT_PREVIEW_SERVE must name the helper programs');
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'clipwright-browser-'));
  execFileSync(makeSnippets, [folder], { stdio: 'inherit' });

  server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name);
    if (request.method !== 'GET' || !name.endsWith('.html') || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(fs.readFileSync(file));
  });
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  origin = `http://127.0.0.1:${server.address().port}`;

  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // Root-safe, and quiet on a machine without a network; playwright gives it a fresh
    // profile folder of its own.
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (folder) fs.rmSync(folder, { recursive: true, force: true });
});

// Opens a page in a fresh context whose player hosts are answered here; runs body with the
// page, the recorded frame requests and the loaded player frame.
async function withPage(address, { width = 1000, height = 800 } = {}, body) {
  const context = await browser.newContext({ viewport: { width, height } });
  try {
    const requests = [];
    await context.route(PLAYER_HOSTS, async (route) => {
      const request = route.request();
      requests.push({ url: request.url(), headers: await request.allHeaders() });
      await route.fulfill({ contentType: 'text/html; charset=utf-8', body: PLAYER_PAGE });
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const response = await page.goto(address, { waitUntil: 'load' });
    assert.equal(response.status(), 200, address);
    const frame = await playerFrame(page);
    await body({ page, requests, frame });
    assert.deepEqual(errors, [], 'script errors on the page');
  } finally {
    await context.close();
  }
}

// A lazy frame may start loading after the page's load event, so wait for it.
async function playerFrame(page) {
  for (let i = 0; i < 200; i++) {
    const frame = page.frames().find((f) => f !== page.mainFrame() && PLAYER_HOSTS.test(f.url()));
    if (frame) {
      await frame.waitForLoadState('load');
      return frame;
    }
    await page.waitForTimeout(25);
  }
  throw new Error('the player frame never loaded');
}

const pageAt = (name) => `${origin}/${name}`;

function box(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
}

function shown(page) {
  return page.$eval('[id^="ContentOverDiv"]', (e) => getComputedStyle(e).display !== 'none');
}

// The element the pointer meets at the middle of the element chosen by selector.
function topElementAt(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    const top = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
    return top.tagName + (top.id ? '#' + top.id : '');
  });
}

test('the frame requests the expected player address, once', async (t) => {
  const cases = [
    ['classic.html', EMBED + QUERY],
    ['privacy.html', 'https://www.youtube-nocookie.com/embed/Vid_eo-1234' + QUERY],
    ['modern.html', EMBED + MODERN_QUERY],
    ['responsive-bar.html', EMBED + MODERN_QUERY],
  ];
  for (const [name, expected] of cases) {
    await t.test(name, () =>
      withPage(pageAt(name), {}, ({ requests }) => {
        assert.deepEqual(requests.map((r) => r.url), [expected]);
      }));
  }
});

test('modern attributes: the request carries a Referer and the frame may go full screen', async () => {
  await withPage(pageAt('modern.html'), {}, async ({ page, requests, frame }) => {
    // strict-origin-when-cross-origin: the page's origin, not its path.
    assert.equal(requests[0].headers.referer, `${origin}/`);
    assert.equal(await page.$eval('iframe', (e) => e.hasAttribute('allowfullscreen')), true);
    assert.equal(await frame.evaluate(() => document.fullscreenEnabled), true);
  });
});

test('the classic default snippet: fixed 640 x 360 frame under a top bar, no full screen', async () => {
  await withPage(pageAt('classic.html'), {}, async ({ page, frame }) => {
    const player = await box(page, 'iframe');
    assert.deepEqual([player.width, player.height], [640, 360]);
    const wrapper = await box(page, '[id^="vidwrapper"]');
    assert.deepEqual(wrapper, player);
    const bar = await box(page, '[id^="TopBarDiv"]');
    assert.deepEqual(bar, { ...player, height: 28 });
    assert.match(await topElementAt(page, '[id^="TopBarDiv"]'), /^DIV#TopBarDiv/);
    assert.equal(await topElementAt(page, 'iframe'), 'IFRAME');
    assert.equal(await frame.evaluate(() => document.fullscreenEnabled), false);
  });
});

test('the responsive player takes the column width up to 640 px and keeps 640:360', async (t) => {
  const pages = ['responsive-bar-overlay.html', 'responsive-bar.html', 'responsive-plain.html'];
  for (const viewport of [360, 1200]) {
    // The column has 10 px of padding on either side.
    const expected = Math.min(viewport - 20, 640);
    for (const name of pages) {
      await t.test(`${name} at ${viewport} px`, () =>
        withPage(pageAt(name), { width: viewport, height: 900 }, async ({ page }) => {
          const player = await box(page, 'iframe');
          assert.equal(player.width, expected);
          assert.ok(Math.abs(player.height - (expected * 360) / 640) <= 1,
            `height ${player.height} for width ${player.width}`);
          assert.deepEqual(await box(page, '[id^="vidwrapper"]'), player);
          const pageWidth = await page.evaluate(() => document.documentElement.scrollWidth);
          assert.ok(pageWidth <= viewport, `the page scrolls sideways: ${pageWidth}`);
          if (name !== 'responsive-plain.html') {
            const bar = await box(page, '[id^="TopBarDiv"]');
            assert.deepEqual(bar, { ...player, height: 28 });
            assert.match(await topElementAt(page, '[id^="TopBarDiv"]'), /^DIV#TopBarDiv/);
          }
          if (screenshotDir && name === 'responsive-bar.html') {
            await page.screenshot({
              path: path.join(screenshotDir, `browser-responsive-${viewport}.png`),
              clip: { x: 0, y: 0, width: viewport, height: player.y + player.height + 60 },
            });
          }
        }));
    }
  }
});

test('the overlay: hidden, still hidden on the first entry, shown on the second, hidden on leaving',
  async (t) => {
    const cases = [['overlay.html', 1000], ['responsive-bar-overlay.html', 360]];
    for (const [name, viewport] of cases) {
      await t.test(name, () =>
        withPage(pageAt(name), { width: viewport }, async ({ page }) => {
          // The pointer enters over the top bar: a cross-origin frame's own area sends the
          // parent page no mouse events. Each move is one step, so one mouseover per entry.
          const bar = await box(page, '[id^="TopBarDiv"]');
          const wrapper = await box(page, '[id^="vidwrapper"]');
          const inside = { x: bar.x + bar.width / 2, y: bar.y + bar.height / 2 };
          const outside = { x: inside.x, y: wrapper.y - 4 };
          const seen = [];
          await page.mouse.move(outside.x, outside.y);
          seen.push(await shown(page));
          for (const point of [inside, outside, inside, outside]) {
            await page.mouse.move(point.x, point.y);
            seen.push(await shown(page));
          }
          assert.deepEqual(seen, [false, false, false, true, false]);

          await page.mouse.move(inside.x, inside.y);
          assert.equal(await shown(page), true);
          const overlay = await box(page, '[id^="ContentOverDiv"]');
          assert.deepEqual(overlay, { ...wrapper, height: 50 });
          assert.match(await topElementAt(page, '[id^="TopBarDiv"]'), /^(DIV#ContentOverDiv|P)/);
        }));
    }
  });

test('the preview server page loads and its frame request carries a Referer', async () => {
  const child = spawn(previewServe, [path.join(folder, 'modern.snippet')],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  try {
    const [line] = await Promise.race([
      once(readline.createInterface({ input: child.stdout }), 'line'),
      once(child, 'exit').then(([code]) => { throw new Error(`preview_serve ended: ${code}`); }),
    ]);
    const address = new URL(line);
    assert.equal(address.hostname, '127.0.0.1');
    await withPage(address.href, {}, async ({ page, requests }) => {
      assert.deepEqual(requests.map((r) => r.url), [EMBED + MODERN_QUERY]);
      assert.equal(requests[0].headers.referer, `${address.origin}/`);
      assert.equal(await page.$eval('iframe', (e) => e.hasAttribute('allowfullscreen')), true);
    });
  } finally {
    // Closing its input ends it cleanly, so that it removes its temporary folder.
    child.stdin.end();
    if (child.exitCode === null) {
      const timer = setTimeout(() => child.kill(), 5000);
      await once(child, 'exit');
      clearTimeout(timer);
    }
  }
});
