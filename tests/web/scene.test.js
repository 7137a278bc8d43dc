// The scene's page end to end in headless Chromium: the first frame and the pictures after the
// grid keys and both drags are the X11 build's after the same input (from another renderer:
// only edges may differ), A/D/W/S move the small source and R puts it back, a key held while
// the page loses the focus is let go, Ctrl+S downloads the surface, Esc ends the program. One
// page through it all, as one person would use it.
'use strict';

const assert = require('node:assert/strict');
const {execFile, execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, test} = require('node:test');

const {servePageToBrowser} = require('./support/environment');
const pictures = require('./support/pictures');
const {ScenePage} = require('./support/scene_page');

// The steps given to both builds, in this order, from the first frame.
const kDigits = ['1', '2', '3', '5', '6', '7', '8', '4'];
const kSteps = [
  ...kDigits.map((digit) => ({name: `quality-key-${digit}`, key: `Digit${digit}`, x11: `key:${digit}`})),
  // A pixel is a degree: 90 pixels to the right turn the row of blobs end on; then back.
  {name: 'turned', drag: ['left', {x: 0, y: 0}, {x: 90, y: 0}, 30]},
  {name: 'turned-back', drag: ['left', {x: 90, y: 0}, {x: 0, y: 0}, 30]},
  // Up moves the view away, down brings it nearer.
  {name: 'farther', drag: ['right', {x: 0, y: 0}, {x: 0, y: -5}, 5]},
  {name: 'nearer', drag: ['right', {x: 0, y: 0}, {x: 0, y: 7}, 7]},
].map((step) => {
  if (!step.drag)
    return step;
  const [button, from, to, count] = step.drag;
  return {...step, x11: `drag:${button}:${from.x},${from.y}:${to.x},${to.y}:${count}`};
});

// The X11 build's pictures: question.png, first.png and <n>.png after step n, from a scratch
// folder.
function x11Pictures() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lumora-web-x11-'));
  const command = [process.env.SCENE_X11_PICTURES, folder, ...kSteps.map((step) => step.x11)];
  return new Promise((resolve, reject) => {
    execFile(process.env.WITH_XVFB, ['--', ...command], {timeout: 300000}, (error, stdout, stderr) => {
      if (error) {
        reject(new Error(`the X11 pictures failed: ${error.message}\n${stderr}`));
        return;
      }
      const load = (name) => pictures.loadPng(path.join(folder, `${name}.png`));
      const result = {question: load('question'), first: load('first'), steps: kSteps.map((step, n) => load(String(n + 1)))};
      fs.rmSync(folder, {recursive: true, force: true});
      resolve(result);
    });
  });
}

// The page's picture is the X11 one but on edges: at most 1 % of the pixels off by more than
// 16 levels, each within 2 pixels of where the X11 picture itself changes by that much.
function assertAsOnX11(picture, reference, what) {
  const result = pictures.compareWithReference(picture, reference);
  assert.ok(result.sameSize, `${what}: ${picture.width}x${picture.height} against X11's ` +
            `${reference.width}x${reference.height}`);
  console.log(`${what}: ${result.off} pixels off X11's by more than 16 levels ` +
              `(${(100 * result.share).toFixed(3)} %), ${result.offEdges} of them away from edges`);
  assert.ok(result.share <= 0.01, `${what}: ${result.off} pixels off X11's picture`);
  assert.equal(result.offEdges, 0, `${what}: pixels off X11's picture away from its edges`);
}

let served;
let scene;
let x11;
let first;
// The last settled picture: the view the drags left.
let latest;

before(async () => {
  x11 = x11Pictures();
  served = await servePageToBrowser();
  scene = await ScenePage.open(served.browser, served.url);
});

after(async () => {
  await served?.close();
  await x11?.catch(() => {});
});

test('the question and the first frame after No are the X11 build\'s', async () => {
  await scene.waitForQuestion();
  const asked = await scene.questionPicture();
  const buttons = await scene.questionButtons();
  first = await scene.answerNo();
  const reference = await x11;
  pictures.saveArtifact(asked, 'web-question');
  pictures.saveArtifact(reference.question, 'web-x11-question');
  // The same box by the same layout, though in the browser's face: as high as X11's, its
  // buttons Sì and No.
  assert.equal(asked.height, reference.question.height, 'the question as high as on X11');
  assert.deepEqual(buttons.map((button) => [button.label, button.answer]), [['Sì', 6], ['No', 7]]);
  pictures.saveArtifact(first, 'web-first-frame');
  assert.equal(first.width, 800);
  assert.equal(first.height, 600);
  assert.ok(pictures.surfacePixels(first) > (first.width * first.height) / 50, 'the surface shows');
  assertAsOnX11(first, (await x11).first, 'the first frame');
});

test('the grid keys and both drags give the X11 build\'s pictures', async () => {
  const reference = await x11;
  let previous = first;
  for (const [n, step] of kSteps.entries()) {
    if (step.key)
      await scene.keys(step.key);
    else
      await scene.drag(...step.drag);
    const picture = await scene.pictureAfterChange(previous);
    pictures.saveArtifact(picture, `web-${step.name}`);
    pictures.saveArtifact(reference.steps[n], `web-x11-${step.name}`);
    assertAsOnX11(picture, reference.steps[n], step.name);
    if (step.name === 'quality-key-4')
      assert.equal(pictures.differenceCount(picture, first), 0, '4 gives the start quality back');
    previous = picture;
  }
  latest = previous;
});

test('A, D, W and S move the small source that way, and R puts it back', async () => {
  const moves = [
    {code: 'KeyA', name: 'a', horizontal: true, towardsStart: true},
    {code: 'KeyD', name: 'd', horizontal: true, towardsStart: false},
    {code: 'KeyW', name: 'w', horizontal: false, towardsStart: true},
    {code: 'KeyS', name: 's', horizontal: false, towardsStart: false},
  ];
  const base = latest ?? first;
  for (const move of moves) {
    await scene.keys(move.code, move.code, move.code, move.code);
    const moved = await scene.pictureAfterChange(base);
    pictures.saveArtifact(moved, `web-after-${move.name}`);
    assert.ok(pictures.silhouetteDifference(base, moved) > 200, `${move.name} moves the surface`);
    const added = pictures.meanOfNewlyCovered(base, moved);
    const removed = pictures.meanOfNewlyCovered(moved, base);
    assert.ok(added && removed, `${move.name}: the surface both grows and shrinks somewhere`);
    const gained = move.horizontal ? added.x : added.y;
    const lost = move.horizontal ? removed.x : removed.y;
    if (move.towardsStart)
      assert.ok(gained < lost, `${move.name}: the surface grows towards the left or the top`);
    else
      assert.ok(gained > lost, `${move.name}: the surface grows towards the right or the bottom`);
    // R puts the sources back at a finer grid; 4 then gives the picture before the moves.
    await scene.keys('KeyR');
    const reset = await scene.pictureAfterChange(moved);
    await scene.keys('Digit4');
    assert.equal(pictures.differenceCount(await scene.pictureAfterChange(reset), base), 0,
                 `${move.name}: R, then 4`);
  }
});

test('a key held while the page loses the focus counts as released', async () => {
  const before = await scene.settledPicture();
  await scene.page.keyboard.down('KeyA');
  await scene.session.waitForFrames(3);
  // Another tab in front takes the focus from the page; the key is let go meanwhile, where
  // the page cannot hear it.
  const other = await served.browser.newPage();
  await other.bringToFront();
  await scene.page.waitForFunction(() => !document.hasFocus(), {polling: 50, timeout: 30000});
  await scene.page.bringToFront();
  await other.close();
  await scene.page.waitForFunction(() => document.hasFocus(), {polling: 50, timeout: 30000});
  const moved = await scene.pictureAfterChange(before);
  // R and 4 give the picture before A back, unless A, still held, moves the source on.
  await scene.keys('KeyR');
  const reset = await scene.pictureAfterChange(moved);
  await scene.keys('Digit4');
  assert.equal(pictures.differenceCount(await scene.pictureAfterChange(reset), before), 0,
               'the source stays where R put it');
  await scene.page.keyboard.up('KeyA');
});

test('Ctrl+S hands the surface on screen to the browser as metaball-0001.stl, metaball-mesh\'s file', async () => {
  const before = await scene.settledPicture();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lumora-web-download-'));
  const cdp = await served.browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder, eventsEnabled: true});
  const downloaded = new Promise((resolve) => {
    cdp.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed' || event.state === 'canceled')
        resolve(event.state);
    });
  });
  await scene.page.keyboard.down('ControlLeft');
  await scene.keys('KeyS');
  await scene.page.keyboard.up('ControlLeft');
  const line = await scene.session.waitForLine(/^metaball-\d{4}\.stl: /);
  assert.match(line, /^metaball-0001\.stl: closed/);
  assert.equal(await downloaded, 'completed');
  const saved = fs.readFileSync(path.join(folder, 'metaball-0001.stl'));
  fs.rmSync(folder, {recursive: true, force: true});
  // The start sources at the start quality, as R and 4 left them.
  const expected = execFileSync(process.env.METABALL_MESH, ['--quality', '40', '--format', 'stl', '--output', '-'],
                                {stdio: ['ignore', 'pipe', 'ignore']});
  assert.ok(saved.equals(expected), `the download (${saved.length} bytes) is metaball-mesh's file (${expected.length})`);
  assert.equal(pictures.differenceCount(await scene.settledPicture(), before), 0, 'S with Ctrl moves nothing');
});

test('Esc ends the program with exit code 0 and the page says it ended', async () => {
  assert.equal(await scene.quitWithEscape(), 0);
  assert.equal(await scene.shownExitStatus(), 0, 'the page shows that the program ended');
  assert.deepEqual(scene.errors(), [], 'no errors on the page');
});
