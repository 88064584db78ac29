// The browser tests of the web build: the page under build/web/app served on
// 127.0.0.1 and driven in Debian's headless Chromium. Each test has a browser
// context of its own (its own IndexedDB). Screenshots go to build/web/shots/.
//   node run.mjs [PAGE_DIR] [--only NAME]
import fs from "node:fs";
import path from "node:path";
import {
  serve, launch, open, waitFor, waitForLine, probe, scenarioLine, fieldValue, pictureStats, sleep,
} from "./lib.mjs";

const argv = process.argv.slice(2);
const only = argv.includes("--only") ? argv[argv.indexOf("--only") + 1] : null;
const root = path.resolve(import.meta.dirname, "../..");
const dir = argv[0] && !argv[0].startsWith("--") ? path.resolve(argv[0]) : path.join(root, "build/web/app");
const shots = path.join(path.dirname(dir), "shots");
fs.mkdirSync(shots, { recursive: true });

const tests = [];
const test = (name, fn) => tests.push({ name, fn });
function check(ok, what) { if (!ok) throw new Error(what); }
function noErrors(errors, when) { check(errors.length === 0, "console errors " + when + ":\n" + errors.join("\n")); }

let srv, browser;
const figures = {};

let openContexts = [];
async function context() {
  const ctx = await browser.createBrowserContext();
  openContexts.push(ctx);
  return ctx;
}
async function titlePage(ctx, query = "", view = {}) {
  const p = await open(ctx, srv.url + "/seabed.html" + query, view);
  await waitFor(p.page, () => window.seabedFirstFrameMs, 60000);
  await waitFor(p.page, () => JSON.parse(UTF8ToString(Module._seabed_probe())).scene === "mainmenu", 20000);
  // The title takes no press while it fades in.
  await sleep(1000);
  return p;
}
// Touches through the browser's own input (each point: {x, y, id}, CSS pixels).
const sessions = new WeakMap();
async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  await sessions.get(page).send("Input.dispatchTouchEvent",
    { type, touchPoints: points.map((p) => ({ ...p, radiusX: 4, radiusY: 4, force: 1 })) });
}
async function tap(page, x, y) {
  await touch(page, "touchStart", [{ x, y, id: 1 }]);
  await sleep(120);
  await touch(page, "touchEnd", []);
}
async function waitScene(page, name, timeout = 20000) {
  await waitFor(page, (n) => JSON.parse(UTF8ToString(Module._seabed_probe())).scene === n, timeout, name);
}
// The button once the screen shows it (a new scene builds its screen on its
// first frames).
async function waitButton(page, text, timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    const p = await probe(page);
    const b = p.buttons.find((x) => x.text === text && x.interactable);
    if (b) return b;
    if (Date.now() > end) return button(p, text);
    await sleep(100);
  }
}
function button(p, text) {
  const b = p.buttons.find((x) => x.text === text && x.interactable);
  check(b, "no button \"" + text + "\" on " + p.scene + " (" + p.buttons.map((x) => x.text).join(", ") + ")");
  return b;
}

test("the title loads without a console error and its first frame is drawn", async () => {
  const ctx = await context();
  const t0 = Date.now();
  const { page, errors } = await titlePage(ctx);
  const ms = await page.evaluate(() => window.seabedFirstFrameMs);
  figures.firstFrameMs = Math.round(ms);
  figures.loadToTitleMs = Date.now() - t0;
  await sleep(500);
  const shot = await page.screenshot({ path: path.join(shots, "title-1280x720.png") });
  const s = pictureStats(shot);
  check(s.colours > 200 && s.brightness > 30, "the title looks blank: " + JSON.stringify(s));
  const p = await probe(page);
  for (const t of ["PLAY", "SETTINGS"]) button(p, t);
  noErrors(errors, "on the title");
  await ctx.close();
});

test("a tap on PLAY reaches the showroom and a drag turns the car", async () => {
  const ctx = await context();
  const { page, lines, errors } = await titlePage(ctx, "", { width: 1280, height: 720, touch: true });
  const play = await waitButton(page, "PLAY");
  await tap(page, play.cx, play.cy);
  await waitScene(page, "carselection");
  await waitButton(page, "BUTTONS");
  // A finger that rests stops the turntable; moving it left turns the car.
  await touch(page, "touchStart", [{ x: 640, y: 420, id: 1 }]);
  await sleep(300);
  const rest1 = Number(await fieldValue(page, lines, "ObjectRotate.yaw"));
  await sleep(300);
  const rest2 = Number(await fieldValue(page, lines, "ObjectRotate.yaw"));
  check(Math.abs(rest2 - rest1) < 0.01, "the car spun under a resting finger: " + rest1 + " then " + rest2);
  for (let x = 620; x >= 500; x -= 20) {
    await touch(page, "touchMove", [{ x, y: 420, id: 1 }]);
    await sleep(40);
  }
  await sleep(200);
  // The drag's turn (a tenth of the screen is 1.75 degrees) is the car's heading.
  const turned = Number(await fieldValue(page, lines, "ObjectRotate.x"));
  const yaw = Number(await fieldValue(page, lines, "ObjectRotate.yaw"));
  check(turned > 1 && Math.abs(yaw - turned) < 0.5, "a drag did not turn the car: turn " + turned + ", heading " + yaw);
  await touch(page, "touchEnd", []);
  await page.screenshot({ path: path.join(shots, "showroom-1280x720.png") });
  noErrors(errors, "in the showroom");
  await ctx.close();
});

test("two fingers drive: one steers while the other holds the gas", async () => {
  const ctx = await context();
  const { page, lines, errors } = await titlePage(ctx, "", { width: 1280, height: 720, touch: true });
  // The player picks the on-screen buttons in the showroom.
  const play = await waitButton(page, "PLAY");
  await tap(page, play.cx, play.cy);
  await waitScene(page, "carselection");
  const buttons = await waitButton(page, "BUTTONS");
  await tap(page, buttons.cx, buttons.cy);
  await sleep(300);
  await scenarioLine(page, lines, "load city");
  await waitScene(page, "city");
  await sleep(300);
  const p = await probe(page);
  const gas = p.controls.find((c) => c.name === "gas");
  const left = p.controls.find((c) => c.name === "left") || p.controls.find((c) => c.name === "wheel");
  check(gas && left, "no gas and steering on the driving screen: " + JSON.stringify(p.controls));
  await touch(page, "touchStart", [{ x: left.cx, y: left.cy, id: 1 }]);
  await sleep(200);
  await touch(page, "touchStart", [{ x: left.cx, y: left.cy, id: 1 }, { x: gas.cx, y: gas.cy, id: 2 }]);
  await sleep(1500);
  const held = await fieldValue(page, lines, "DrivingControls.gasHeld");
  const horizontal = Number(await fieldValue(page, lines, "DrivingControls.horizontal"));
  const speed = Number(await fieldValue(page, lines, "GearBox.speed"));
  await page.screenshot({ path: path.join(shots, "city-1280x720.png") });
  await touch(page, "touchEnd", []);
  check(held === "true", "the gas is not held under the second finger");
  check(horizontal < -0.5, "the first finger does not steer: horizontal " + horizontal);
  check(speed > 1, "the car does not drive: speed " + speed);
  noErrors(errors, "while driving");
  await ctx.close();
});

test("a scenario runs in the page: level 0 of city cleared by the autopilot, coins paid, kept after a reload", async () => {
  const ctx = await context();
  const { page, lines, errors } = await open(ctx, srv.url +
    "/seabed.html?scenario=city/autopilot_level0&size=640x360&mute&no-msaa&seed=1&store");
  await waitFor(page, () => window.seabedResult, 240000);
  const result = await page.evaluate(() => window.seabedResult);
  const closing = await waitForLine(lines, /^\d+ passed, \d+ failed$/);
  check(result.code === 0 && /^[1-9]\d* passed, 0 failed$/.test(closing), "the scenario failed: " + closing +
    "\n" + lines.filter((l) => /:\d+: /.test(l)).join("\n"));
  check(result.storeKept, "the store was not kept");
  noErrors(errors, "in the scenario");
  // The 400 coins it paid are in IndexedDB: a plain load of the page shows them.
  const again = await titlePage(ctx);
  const p = await probe(again.page);
  check(p.coins === 400, "after a reload the store holds " + p.coins + " coins, not 400");
  noErrors(again.errors, "after the reload");
  await ctx.close();
});

test("a damaged store starts the game afresh with one line", async () => {
  const ctx = await context();
  const first = await titlePage(ctx);
  await scenarioLine(first.page, first.lines, "prefs set coins 77");
  await sleep(500);
  check((await probe(first.page)).coins === 77, "the store did not take 77 coins");
  await first.page.evaluate(() => new Promise((done, fail) => {
    FS.writeFile("/data/seabed/prefs.db", "this is no database, only a damaged file ".repeat(200));
    FS.syncfs(false, (e) => (e ? fail(e) : done()));
  }));
  const { page, lines, errors } = await titlePage(ctx);
  const damaged = lines.filter((l) => /^prefs: .*damaged/.test(l));
  check(damaged.length === 1, "expected one line about the damaged store, got:\n" + damaged.join("\n"));
  const p = await probe(page);
  check(p.coins === 0, "the damaged store's game starts with " + p.coins + " coins");
  noErrors(errors, "with a damaged store");
  await ctx.close();
});

test("no sound error before the first tap, and the audio runs after it", async () => {
  const ctx = await context();
  const { page, errors } = await titlePage(ctx, "", { width: 1280, height: 720, touch: true });
  await sleep(800);
  const before = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
  // No audio context at all until then: one made earlier would start suspended,
  // and the browser would warn about it.
  check(before === "none", "the sound device opened before any gesture (" + before + ")");
  noErrors(errors, "before the first tap");
  await tap(page, 640, 150); // the title's logo: no button there
  await waitFor(page, () => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === "running", 10000);
  noErrors(errors, "after the first tap");
  await ctx.close();
});

for (const [w, h] of [[390, 844], [844, 390]]) {
  test(`at ${w}x${h} every button of the title and the driving screen is on screen and clear of the banners`, async () => {
    const ctx = await context();
    const view = { width: w, height: h, touch: true };
    const { page, lines, errors } = await titlePage(ctx, "", view);
    const inside = async (where) => {
      await sleep(600);
      await page.screenshot({ path: path.join(shots, `${where}-${w}x${h}.png`) });
      const p = await probe(page);
      check(p.buttons.length > 0, "no buttons on " + where);
      for (const b of [...p.buttons, ...p.controls]) {
        const name = b.text || b.name || b.path;
        check(b.left >= -0.5 && b.top >= -0.5 && b.left + b.width <= p.cssWidth + 0.5 && b.top + b.height <= p.cssHeight + 0.5,
          `"${name}" on ${where} is outside the ${w}x${h} screen: ` + JSON.stringify(b));
        for (const ad of p.banners)
          check(b.left >= ad.left + ad.width || ad.left >= b.left + b.width || b.top >= ad.top + ad.height || ad.top >= b.top + b.height,
            `"${name}" on ${where} is under a banner: ` + JSON.stringify({ b, ad }));
      }
    };
    await inside("title");
    await scenarioLine(page, lines, "load city");
    await waitScene(page, "city");
    await inside("city");
    noErrors(errors, `at ${w}x${h}`);
    await ctx.close();
  });
}

async function main() {
  srv = await serve(dir);
  ({ browser } = await launch());
  let failed = 0;
  for (const t of tests) {
    if (only && !t.name.includes(only)) continue;
    const t0 = Date.now();
    openContexts = [];
    try {
      await t.fn();
      console.log(`ok   ${t.name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    } catch (e) {
      for (const ctx of openContexts) await ctx.close().catch(() => {});
      failed++;
      console.log(`FAIL ${t.name} (${((Date.now() - t0) / 1000).toFixed(1)} s)\n     ${String(e.message || e).split("\n").join("\n     ")}`);
    }
  }
  if (figures.firstFrameMs)
    console.log(`web: the title's first frame ${figures.firstFrameMs} ms after the page started loading`);
  await browser.close();
  srv.stop();
  console.log(failed ? `${failed} browser test(s) failed` : "every browser test passed");
  process.exit(failed ? 1 : 0);
}
main().catch((e) => { console.error(e); process.exit(1); });
