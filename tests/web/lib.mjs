// Shared helpers of the browser tests: the server, Debian's headless Chromium
// (no browser download), and a page with its console captured.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export function serve(dir) {
  return new Promise((resolve, reject) => {
    const srv = spawn("python3", [path.join(import.meta.dirname, "../../scripts/web-serve.py"), dir,
      "--host", "127.0.0.1", "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    srv.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/serving (http:\/\/\S+)\/seabed\.html/);
      if (m) resolve({ url: m[1], stop: () => srv.kill() });
    });
    srv.on("exit", (code) => reject(new Error("the server stopped (" + code + ")")));
  });
}

export function chromiumPath() {
  for (const p of [process.env.SEABED_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"])
    if (p && fs.existsSync(p)) return p;
  throw new Error("no chromium found (apt-get install chromium)");
}

// Every test gets a browser profile of its own (its own IndexedDB).
export async function launch(extra = {}) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--no-first-run", "--no-default-browser-check", "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"];
  // The sandbox cannot start as root; as any other user it stays on.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const userDataDir = extra.userDataDir || fs.mkdtempSync(path.join(os.tmpdir(), "seabed-chromium-"));
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
    userDataDir, protocolTimeout: 300000 });
  return { browser, userDataDir };
}

// A page with its console lines and errors collected.
export async function open(browser, url, { width = 1280, height = 720, touch = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: touch, isMobile: touch });
  const lines = [], errors = [];
  page.on("console", (m) => {
    const t = m.text();
    lines.push(t);
    if (m.type() === "error") errors.push(t);
  });
  page.on("pageerror", (e) => errors.push("page error: " + e.message));
  page.on("requestfailed", (r) => errors.push("request failed: " + r.url()));
  page.on("response", (r) => { if (r.status() >= 400) errors.push(r.status() + " " + r.url()); });
  await page.goto(url, { waitUntil: "load" });
  return { page, lines, errors };
}

export async function waitFor(page, fn, timeout = 60000, ...args) {
  await page.waitForFunction(fn, { timeout, polling: 50 }, ...args);
}

export async function waitForLine(lines, re, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const hit = lines.find((l) => re.test(l));
    if (hit) return hit;
    if (Date.now() > end) throw new Error("no console line matching " + re + "; lines:\n" + lines.join("\n"));
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A PNG (8-bit, not interlaced, as the browser's screenshots are) as RGBA pixels.
import zlib from "node:zlib";
export function decodePng(buf) {
  let off = 8, w = 0, h = 0, type = 0;
  const idat = [];
  while (off < buf.length) {
    const len = buf.readUInt32BE(off), kind = buf.toString("ascii", off + 4, off + 8);
    const data = buf.subarray(off + 8, off + 8 + len);
    if (kind === "IHDR") { w = data.readUInt32BE(0); h = data.readUInt32BE(4); type = data[9]; }
    if (kind === "IDAT") idat.push(data);
    off += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = w * bpp, raw = zlib.inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(w * h * 4), prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let v = row[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      cur[i] = v & 255;
    }
    for (let x = 0; x < w; x++)
      for (let k = 0; k < 4; k++) px[(y * w + x) * 4 + k] = k < bpp ? cur[x * bpp + k] : 255;
    cur.copy(prev);
  }
  return { width: w, height: h, px };
}

// How much of a picture there is: distinct colours (coarsely binned) and the mean
// brightness. A black or blank canvas has one colour.
export function pictureStats(png) {
  const { px } = decodePng(png), bins = new Set();
  let sum = 0;
  for (let i = 0; i < px.length; i += 4) {
    bins.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | px[i + 2] >> 4);
    sum += px[i] + px[i + 1] + px[i + 2];
  }
  return { colours: bins.size, brightness: sum / (px.length / 4) / 3 };
}

// The game's own view (scene, buttons, controls, banners, coins); rectangles
// turned into the page's CSS pixels, origin top left.
export async function probe(page) {
  return page.evaluate(() => {
    const p = JSON.parse(UTF8ToString(Module._seabed_probe()));
    const c = Module.canvas, sx = c.clientWidth / p.width, sy = c.clientHeight / p.height;
    const css = (r) => ({ ...r, left: r.x * sx, top: (p.height - r.y - r.h) * sy, width: r.w * sx,
      height: r.h * sy, cx: (r.x + r.w / 2) * sx, cy: (p.height - r.y - r.h / 2) * sy });
    p.buttons = p.buttons.map(css);
    p.controls = p.controls.map(css);
    p.banners = p.banners.map(css);
    p.cssWidth = c.clientWidth;
    p.cssHeight = c.clientHeight;
    return p;
  });
}

// One line of the scenario language against the running game; its output lines.
export async function scenarioLine(page, lines, line) {
  const before = lines.length;
  const failed = await page.evaluate((l) => Module.ccall("seabed_scenario_line", "number", ["string"], [l]), line);
  return { failed, out: lines.slice(before).filter((l) => !/^\d+ passed, \d+ failed$/.test(l)) };
}

export async function fieldValue(page, lines, field) {
  const { out } = await scenarioLine(page, lines, "show " + field);
  const hit = out.find((l) => l.startsWith(field + " = "));
  if (!hit) throw new Error("no value for " + field + ": " + out.join(" | "));
  return hit.slice(field.length + 3);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
