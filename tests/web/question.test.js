// The scene's start-up question on the page, answered by each key and click that answers it on
// the desktop: Sì takes the whole screen (the Fullscreen API, the answer being the gesture it
// needs), No the 800 x 600 canvas, at the device's pixels. Esc does nothing there. Each case on a
// fresh page of one browser.
'use strict';

const assert = require('node:assert/strict');
const {after, before, describe, test} = require('node:test');

const {kScreen} = require('./support/browser');
const {servePageToBrowser} = require('./support/environment');
const pictures = require('./support/pictures');
const {ScenePage} = require('./support/scene_page');

let served;
before(async () => {
  served = await servePageToBrowser();
});
after(() => served?.close());

// What the page shows once answered: whether it is full screen, and the canvas's CSS and
// device pixels.
function canvasState(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return {
      fullScreen: document.fullscreenElement !== null,
      cssWidth: Math.round(box.width),
      cssHeight: Math.round(box.height),
      width: canvas.width,
      height: canvas.height,
    };
  });
}

async function expectAnswered(scene, fullScreen, scale = 1) {
  await scene.waitForScene();
  const picture = await scene.settledPicture();
  assert.ok(pictures.surfacePixels(picture) > 1000, 'the scene is drawn');
  const state = await canvasState(scene.page);
  const css = fullScreen ? kScreen : {width: 800, height: 600};
  assert.deepEqual(state, {
    fullScreen,
    cssWidth: css.width,
    cssHeight: css.height,
    width: css.width * scale,
    height: css.height * scale,
  });
  return picture;
}

describe('the question', () => {
  const cases = [
    {name: 'S answers Sì', answer: (scene) => scene.keys('KeyS'), fullScreen: true},
    {name: 'N answers No', answer: (scene) => scene.keys('KeyN'), fullScreen: false},
    {name: 'Enter takes Sì, the button with the focus', answer: (scene) => scene.keys('Enter'), fullScreen: true},
    {name: 'Tab moves the focus to No', answer: (scene) => scene.keys('Tab', 'Enter'), fullScreen: false},
    {name: 'the right arrow moves it to No', answer: (scene) => scene.keys('ArrowRight', 'Enter'), fullScreen: false},
    {
      name: 'the left arrow moves it back to Sì',
      answer: (scene) => scene.keys('ArrowRight', 'ArrowLeft', 'Enter'),
      fullScreen: true,
    },
    {name: 'a click on Sì', answer: (scene) => scene.click('yes'), fullScreen: true},
    {name: 'a click on No', answer: (scene) => scene.click('no'), fullScreen: false},
  ];
  for (const {name, answer, fullScreen} of cases) {
    test(name, async () => {
      const scene = await ScenePage.open(served.browser, served.url);
      await scene.waitForQuestion();
      await answer(scene);
      const picture = await expectAnswered(scene, fullScreen);
      pictures.saveArtifact(picture, `web-question-${name.replace(/[^A-Za-z]+/g, '-')}`);
      assert.equal(await scene.quitWithEscape(), 0);
      assert.deepEqual(scene.errors(), []);
      await scene.close();
    });
  }

  test('Esc leaves the question open', async () => {
    const scene = await ScenePage.open(served.browser, served.url);
    await scene.waitForQuestion();
    const asked = await scene.questionPicture();
    // The box takes its keys in order: once the arrow's move of the focus shows, Esc has been
    // handled.
    await scene.keys('Escape', 'ArrowRight');
    await scene.waitForQuestionChange(asked);
    assert.ok(await scene.questionOpen(), 'the question is still asked');
    await scene.keys('Enter');
    await expectAnswered(scene, false);
    assert.equal(await scene.quitWithEscape(), 0);
    await scene.close();
  });

  test('No on a device of two pixels a CSS pixel gives 1600 x 1200 canvas pixels', async () => {
    const scene = await ScenePage.open(served.browser, served.url, {deviceScaleFactor: 2});
    await scene.waitForQuestion();
    await scene.keys('KeyN');
    await expectAnswered(scene, false, 2);
    assert.equal(await scene.quitWithEscape(), 0);
    await scene.close();
  });
});
