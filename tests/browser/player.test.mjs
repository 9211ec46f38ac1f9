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
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const makeSnippets = process.env.CLIPWRIGHT_MAKE_SNIPPETS;
const previewServe = process.env.CLIPWRIGHT_PREVIEW_SERVE;
const screenshotDir = process.env.CLIPWRIGHT_SCREENSHOT_DIR; // set by hand to refresh docs/

const PLAYER_HOSTS = /^https:\/\/www\.youtube(-nocookie)?\.com\//;
const QUERY = '?wmode=transparent&modestbranding=1&title=&autoplay=1&rel=0&controls=0';
const EMBED = 'https://www.youtube.com/embed/Vid_eo-1234';
const MODERN_QUERY = QUERY + '&start=90&mute=1&loop=1&playlist=Vid_eo-1234';
const SERIES = 'https://www.youtube.com/embed/videoseries';
const LITE_FRAME = EMBED + QUERY + '&start=90&mute=1&cc_load_policy=1&hl=fr-ca';
// Every host of the video service that a page could reach before anyone presses play.
const SERVICE_HOST = /(^|\.)(youtube(-nocookie)?\.com|ytimg\.com|googlevideo\.com|ggpht\.com|youtu\.be|doubleclick\.net|google\.com|gstatic\.com)$/;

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
    ['playlist.html', SERIES + QUERY + '&list=PLa_b-1'],
    ['video-in-playlist.html', EMBED + QUERY + '&start=90&mute=1&loop=1&list=PLa_b-1'],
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

// ------------------------------------------------------------------ the lite player

// A PNG of the given size: the poster host answers with these, as it does with JPEGs.
function png(width, height) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8-bit RGB
  // A soft gradient, so that the README's pictures show a poster.
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    const row = y * (width * 3 + 1); // each row starts with filter type 0
    for (let x = 0; x < width; x++)
      raw.set([40 + (x * 120) / width, 70 + (y * 100) / height, 110], row + 1 + x * 3);
  }
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// The poster host: Vid_eo-1234 has every size; Oth_er-5678 has no maxresdefault and gets
// the 120 x 90 placeholder for it, with a 404 as the real host answers.
const POSTERS = {
  maxresdefault: png(1280, 720), hqdefault: png(480, 360), placeholder: png(120, 90),
};
function poster(url) {
  const [, id, size] = new URL(url).pathname.match(/^\/vi\/([^/]+)\/(\w+)\.jpg$/) ?? [];
  if (size === 'maxresdefault' && id === 'Oth_er-5678') return [404, POSTERS.placeholder];
  return POSTERS[size] ? [200, POSTERS[size]] : [404, POSTERS.placeholder];
}

// Opens a page with lite players. Every request to a host of the video service is recorded
// (posters and frames) and answered here; the page's own come from 127.0.0.1.
async function withLitePage(address, { width = 1000, height = 900, javaScript = true } = {}, body) {
  const context = await browser.newContext({ viewport: { width, height }, javaScriptEnabled: javaScript });
  try {
    const requests = [];
    await context.route(() => true, async (route) => {
      const url = new URL(route.request().url());
      if (url.hostname === '127.0.0.1') return route.continue();
      requests.push(url.href);
      if (url.hostname === 'i.ytimg.com') {
        const [status, image] = poster(url.href);
        return route.fulfill({ status, contentType: 'image/jpeg', body: image });
      }
      if (PLAYER_HOSTS.test(url.href))
        return route.fulfill({ contentType: 'text/html; charset=utf-8', body: PLAYER_PAGE });
      return route.abort();
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const response = await page.goto(address, { waitUntil: 'load' });
    assert.equal(response.status(), 200, address);
    if (javaScript) {
      // Every layout shift from here on, as a site's performance report would see it.
      await page.evaluate(() => {
        window.shifts = [];
        new PerformanceObserver((list) => window.shifts.push(...list.getEntries()))
          .observe({ type: 'layout-shift' });
      });
    }
    await body({ page, requests });
    assert.deepEqual(errors, [], 'script errors on the page');
  } finally {
    await context.close();
  }
}

const frameRequests = (requests) => requests.filter((r) => PLAYER_HOSTS.test(r));
const posterRequests = (requests) => requests.filter((r) => r.startsWith('https://i.ytimg.com/'));

async function waitFor(page, predicate, what) {
  for (let i = 0; i < 200; i++) {
    if (await predicate()) return;
    await page.waitForTimeout(25);
  }
  throw new Error(`never happened: ${what}`);
}

// Posters settled: each lite block's image has loaded at its final size.
async function postersSettled(page) {
  await waitFor(page, () => page.$$eval('[id^="vidwrapper"] img[src^="https://i.ytimg.com/"]',
    (images) => images.every((i) => i.complete && i.naturalWidth > 120)), 'posters loaded');
}

test('the lite player: nothing but the poster before the click, the sharpest poster that exists',
  async () => {
    await withLitePage(pageAt('four.html'), { height: 1700 }, async ({ page, requests }) => {
      await postersSettled(page);
      await page.waitForTimeout(300); // time for anything else the page might fetch
      // The two classic players load their frames; the two lite players only their posters.
      assert.deepEqual(requests.filter((r) => !r.startsWith('https://i.ytimg.com/vi/')).sort(),
        ['https://www.youtube.com/embed/Oth_er-5678' + QUERY, EMBED + QUERY]);
      assert.deepEqual(posterRequests(requests).sort(), [
        'https://i.ytimg.com/vi/Oth_er-5678/hqdefault.jpg',
        'https://i.ytimg.com/vi/Oth_er-5678/maxresdefault.jpg',
        'https://i.ytimg.com/vi/Vid_eo-1234/maxresdefault.jpg',
      ]);
      const widths = await page.$$eval('[id^="vidwrapper"] img[src^="https://i.ytimg.com/"]',
        (images) => images.map((i) => [i.src.split('/').pop(), i.naturalWidth]));
      assert.deepEqual(widths, [['maxresdefault.jpg', 1280], ['hqdefault.jpg', 480]]);
    });
    await withLitePage(pageAt('lite.html'), {}, async ({ page, requests }) => {
      await postersSettled(page);
      await page.waitForTimeout(300);
      assert.deepEqual(requests, ['https://i.ytimg.com/vi/Vid_eo-1234/maxresdefault.jpg']);
      for (const url of requests) assert.match(new URL(url).hostname, SERVICE_HOST);
    });
  });

// Presses the lite block's button by the given means; returns the block's box before.
async function play(page, how, block = '[id^="vidwrapper"]') {
  const button = `${block} button`;
  const before = await box(page, block);
  if (how === 'click') {
    const b = await box(page, button);
    // Below the top bar, where the poster shows.
    await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2);
  } else {
    await page.focus(button);
    await page.keyboard.press(how);
  }
  return before;
}

test('the lite player: click, Enter or Space load one frame with autoplay, focus it, and nothing moves',
  async (t) => {
    const cases = [
      ['lite.html', 'click', 1000], ['lite.html', 'Enter', 1000], ['lite.html', ' ', 1000],
      ['lite-responsive.html', 'click', 360], ['lite-responsive.html', 'Enter', 1200],
    ];
    for (const [name, how, width] of cases) {
      await t.test(`${name}, ${how === ' ' ? 'Space' : how}, ${width} px`, () =>
        withLitePage(pageAt(name), { width }, async ({ page, requests }) => {
          await postersSettled(page);
          const label = await page.$eval('button', (b) => [b.getAttribute('aria-label'), b.type]);
          assert.deepEqual(label, ['Play video', 'button']);
          const below = await box(page, '#below');
          const picture = screenshotDir && name === 'lite.html' && how === 'click';
          const clip = async (file) => {
            const block = await box(page, '[id^="vidwrapper"]');
            await page.screenshot({ path: path.join(screenshotDir, file),
              clip: { x: 0, y: 0, width: block.x + block.width + 8, height: below.y + below.height + 8 } });
          };
          if (picture) await clip('browser-lite-poster.png');
          const before = await play(page, how);
          await waitFor(page, async () => frameRequests(requests).length > 0, 'frame request');
          await page.waitForTimeout(300);
          assert.deepEqual(frameRequests(requests), [LITE_FRAME]);
          assert.equal(await page.evaluate(() => document.activeElement.tagName), 'IFRAME');
          assert.deepEqual(await box(page, '[id^="vidwrapper"]'), before);
          assert.deepEqual(await box(page, 'iframe'), before);
          assert.deepEqual(await box(page, '#below'), below);
          // The poster, the button, the bar and the overlay are gone with the click.
          assert.deepEqual(await page.$$eval('[id^="vidwrapper"] > *', (e) => e.map((x) => x.tagName)),
            ['IFRAME']);
          assert.deepEqual(await page.evaluate(() => window.shifts.map((s) => s.value)), []);
          if (picture) await clip('browser-lite-playing.png');
          // The observer does see a shift when there is one.
          await page.evaluate(() => document.body.insertAdjacentHTML('afterbegin', '<p>new</p>'));
          await waitFor(page, () => page.evaluate(() => window.shifts.length > 0), 'a shift seen');
        }));
    }
  });

test('the lite player of a playlist loads the playlist', async () => {
  await withLitePage(pageAt('lite-playlist.html'), {}, async ({ page, requests }) => {
    await page.waitForTimeout(200);
    assert.deepEqual(requests, []); // no video, so no poster either
    await play(page, 'click');
    await waitFor(page, async () => frameRequests(requests).length > 0, 'frame request');
    assert.deepEqual(frameRequests(requests), [SERIES + QUERY + '&list=PLa_b-1']);
  });
});

test('the lite player without JavaScript shows the link to the watch page', async () => {
  await withLitePage(pageAt('lite.html'), { javaScript: false }, async ({ page, requests }) => {
    const link = page.locator('[id^="vidwrapper"] a');
    assert.equal(await link.isVisible(), true);
    assert.equal(await link.getAttribute('href'), 'https://www.youtube.com/watch?v=Vid_eo-1234');
    const inside = await box(page, '[id^="vidwrapper"] a');
    const block = await box(page, '[id^="vidwrapper"]');
    assert.ok(inside.y >= block.y && inside.y + inside.height <= block.y + block.height);
    assert.deepEqual(frameRequests(requests), []);
  });
  // With JavaScript the link is not shown.
  await withLitePage(pageAt('lite.html'), {}, async ({ page }) => {
    assert.equal(await page.locator('[id^="vidwrapper"] a').count(), 0);
  });
});

test('two lite and two classic players with overlays on one page act independently', async () => {
  await withLitePage(pageAt('four.html'), { height: 1700 }, async ({ page, requests }) => {
    await postersSettled(page);
    const blocks = await page.$$eval('[id^="vidwrapper"]', (e) => e.map((x) => x.id));
    assert.equal(new Set(blocks).size, 4);
    const overlays = () => page.$$eval('[id^="ContentOverDiv"]',
      (e) => e.map((x) => getComputedStyle(x).display !== 'none'));

    // Each overlay answers its own block's pointer: the second entry over its bar shows it.
    // The pointer leaves to the right, where no other block is.
    async function hover(id) {
      const bar = await box(page, `#${id} [id^="TopBarDiv"]`);
      const inside = { x: bar.x + bar.width / 2, y: bar.y + 14 };
      const outside = { x: bar.x + bar.width + 40, y: inside.y };
      for (const point of [outside, inside, outside, inside])
        await page.mouse.move(point.x, point.y);
    }
    await hover(blocks[2]); // the first classic player
    assert.deepEqual(await overlays(), [false, false, true, false]);
    await hover(blocks[0]); // the first lite player, over its poster
    assert.deepEqual(await overlays(), [true, false, false, false]);

    await play(page, 'click', `#${blocks[0]}`);
    await waitFor(page, async () => frameRequests(requests).length > 2, 'frame request');
    await page.waitForTimeout(200);
    assert.deepEqual(frameRequests(requests).slice(2), [EMBED + QUERY]);
    // Its overlay left with the poster; moving over the block runs no stale handler.
    const first = await box(page, `#${blocks[0]}`);
    await page.mouse.move(first.x + 10, first.y + 10);
    await page.mouse.move(first.x + 10, first.y - 5);
    await page.mouse.move(first.x + 10, first.y + 10);
    assert.deepEqual(await overlays(), [false, false, false]);
    assert.equal(await page.locator(`#${blocks[1]} button`).count(), 1);

    await play(page, 'Enter', `#${blocks[1]}`);
    await waitFor(page, async () => frameRequests(requests).length > 3, 'frame request');
    await page.waitForTimeout(200);
    assert.deepEqual(frameRequests(requests).slice(3),
      ['https://www.youtube.com/embed/Oth_er-5678' + QUERY]);
    // The classic players' overlays still work.
    await hover(blocks[3]);
    assert.deepEqual(await overlays(), [false, true]);
  });
});

test('the lite block is small', async (t) => {
  const bytes = fs.statSync(path.join(folder, 'lite.snippet')).size;
  t.diagnostic(`lite block: ${bytes} bytes`);
  console.log(`lite block: ${bytes} bytes`);
  assert.ok(bytes < 3072, `${bytes} bytes`);
});
