// examples/metaballs built for the page (dist/examples/metaballs/): its lit surface in the
// middle of the 640 x 480 canvas on the grey it clears to, moving from frame to frame, Esc
// ending it, and its argument giving the frames it draws before it ends by itself. (Its frame
// count is outline text, which the page has no font library to make.)
'use strict';

const assert = require('node:assert/strict');
const {after, before, test} = require('node:test');

const {PageSession} = require('./support/browser');
const {servePageToBrowser} = require('./support/environment');
const pictures = require('./support/pictures');

const kExit = /^lumora: exit (-?\d+)$/;
// The lit surface on the example's grey.
const kLit = 40;

let served;
before(async () => {
  served = await servePageToBrowser();
});
after(() => served?.close());

// Pixels of `image` inside `area` for which `wanted(r, g, b)` holds.
function countIn(image, area, wanted) {
  let count = 0;
  for (let y = area.y; y < area.y + area.height; ++y)
    for (let x = area.x; x < area.x + area.width; ++x) {
      const i = 4 * (y * image.width + x);
      count += wanted(image.data[i], image.data[i + 1], image.data[i + 2]);
    }
  return count;
}

test('the example draws its moving surface, and Esc ends it', async () => {
  const session = await PageSession.open(served.browser, `${served.url}examples/metaballs/`);
  await session.waitForLine(/^lumora: frame 1$/);
  await session.waitForFrames(30);
  const picture = await session.canvasPicture();
  pictures.saveArtifact(picture, 'web-example-metaballs');
  assert.equal(picture.width, 640);
  assert.equal(picture.height, 480);
  const whole = {x: 0, y: 0, width: picture.width, height: picture.height};
  // The clear colour, 0.1 grey.
  const background = countIn(picture, whole, (r, g, b) => Math.max(r, g, b) <= 29 && Math.min(r, g, b) >= 23);
  assert.ok(background > (whole.width * whole.height) / 2, `${background} pixels of background`);
  // The spheres circle the centre, 0.45 from it, at 2.5 from the eye: within its middle half.
  const surface = pictures.silhouette(picture, kLit);
  assert.ok(surface.width > 0, 'the surface shows');
  const middle = {x: whole.width / 4, y: whole.height / 4, width: whole.width / 2, height: whole.height / 2};
  assert.ok(surface.x + surface.width / 2 > middle.x && surface.x + surface.width / 2 < middle.x + middle.width &&
            surface.y + surface.height / 2 > middle.y && surface.y + surface.height / 2 < middle.y + middle.height,
            `the surface's box ${JSON.stringify(surface)} is centred in the middle half`);
  // The spheres circle through each other.
  await session.waitForFrames(10);
  const later = await session.canvasPicture();
  assert.ok(pictures.silhouetteDifference(picture, later, kLit) > 100, 'the surface moves');
  await session.page.keyboard.press('Escape');
  assert.equal(Number(kExit.exec(await session.waitForLine(kExit))[1]), 0);
  assert.deepEqual(session.errors, []);
  await session.close();
});

test('the example given a frame count ends by itself after that many frames', async () => {
  const session = await PageSession.open(served.browser, `${served.url}examples/metaballs/?arg=30`);
  assert.equal(Number(kExit.exec(await session.waitForLine(kExit))[1]), 0);
  assert.equal(await session.frames(), 30);
  await session.close();
});
