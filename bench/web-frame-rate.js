#!/usr/bin/env node
// Frames per second of the scene's page at grid quality 100 in headless Chromium (SwiftShader's
// WebGL), as the browser paces it (one frame per display refresh) and unpaced, beside the
// native frame at the same quality (metaball-frame-bench's Frame/100 under Xvfb, llvmpipe),
// and the page's size. A measurement, never pass or fail.
//
//   bench/web-frame-rate.js [--seconds S] [--native BUILD]
//
// The page is build-web/dist (scripts/build-web); the npm packages are tests/web's
// (cd tests/web && npm ci). --native BUILD also runs BUILD/bench/metaball-frame-bench.
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '..');
const {launchBrowser} = require(path.join(root, 'tests/web/support/browser'));
const {ScenePage} = require(path.join(root, 'tests/web/support/scene_page'));
const {serveFolder} = require(path.join(root, 'tests/web/support/static_server'));

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const dist = process.env.LUMORA_WEB_DIST || path.join(root, 'build-web/dist');
const seconds = Number(option('--seconds', '10'));
const nativeBuild = option('--native', null);

// The bytes a browser loads for the scene: index.html and the scene's .js and .wasm.
function pageSize() {
  const files = fs.readdirSync(dist).filter((name) => /\.(html|js|wasm)$/.test(name));
  return files.map((name) => ({name, bytes: fs.statSync(path.join(dist, name)).size}));
}

async function browserFrameRate(server, paced) {
  // Unpaced, Chromium runs animation frames as fast as the page draws them.
  const browser = await launchBrowser(paced ? [] : ['--disable-gpu-vsync', '--disable-frame-rate-limit']);
  try {
    const scene = await ScenePage.open(browser, server.url);
    await scene.openWindowed();
    await scene.keys('Digit8');
    await scene.settledPicture();
    const counted = await scene.page.evaluate((milliseconds) => new Promise((resolve) => {
      const start = globalThis.lumoraFrames;
      const t0 = performance.now();
      setTimeout(() => resolve({frames: globalThis.lumoraFrames - start, ms: performance.now() - t0}),
                 milliseconds);
    }), seconds * 1000);
    await scene.quitWithEscape();
    return (1000 * counted.frames) / counted.ms;
  } finally {
    await browser.close();
  }
}

function nativeFrameRate() {
  const output = execFileSync(path.join(root, 'scripts/with-xvfb'),
                              ['--', path.join(nativeBuild, 'bench/metaball-frame-bench'),
                               '--benchmark_filter=^Frame/100/', '--benchmark_format=json'],
                              {env: {...process.env, LUMORA_SWAP_INTERVAL: '0'}, encoding: 'utf8'});
  const run = JSON.parse(output.slice(output.indexOf('{'))).benchmarks[0];
  const factor = {ns: 1e-6, us: 1e-3, ms: 1}[run.time_unit];
  return 1000 / (run.real_time * factor);
}

(async () => {
  const sizes = pageSize();
  for (const {name, bytes} of sizes)
    console.log(`page: ${name} ${bytes} bytes`);
  console.log(`page: ${sizes.reduce((sum, file) => sum + file.bytes, 0)} bytes in all`);
  const server = await serveFolder(dist);
  try {
    console.log(`headless Chromium, quality 100, paced: ${(await browserFrameRate(server, true)).toFixed(1)} frames/s`);
    console.log(`headless Chromium, quality 100, unpaced: ${(await browserFrameRate(server, false)).toFixed(1)} frames/s`);
  } finally {
    await server.close();
  }
  if (nativeBuild)
    console.log(`native under Xvfb (llvmpipe), quality 100: ${nativeFrameRate().toFixed(1)} frames/s`);
})().catch((error) => {
  console.error(`web-frame-rate: ${error.message}`);
  process.exit(1);
});
