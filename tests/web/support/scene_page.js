// One run of the scene's page, used as a person would: the page opened, its question answered
// by keys or a click, its canvas looked at and typed into, Esc at the end. The browser twin of
// tests/app/scene_session.h.
'use strict';

const {PageSession} = require('./browser');
const pictures = require('./pictures');

// The page's parts the tests look for.
const kQuestion = '#question';
const kButton = {yes: '#question-yes', no: '#question-no'};
const kFirstFrame = /^lumora: frame 1$/;
const kExit = /^lumora: exit (-?\d+)$/;
const kEnded = '#ended';

// More frames than the messages one step queues: the program takes one message a frame, and a
// drag of 30 steps is 32 of them.
const kFramesForQueuedInput = 40;
// Frames between two pictures of a settled canvas.
const kFramesBetweenPictures = 6;
// How long a picture may take to settle or change before the step counts as failed.
const kPictureWait = 30000;

class ScenePage {
  constructor(session) {
    this.session = session;
    this.page = session.page;
  }

  static async open(browser, url, options) {
    return new ScenePage(await PageSession.open(browser, url, options));
  }

  // Waits for the question to show; resolves with its box.
  async waitForQuestion() {
    await this.page.waitForSelector(`${kQuestion}[open]`, {visible: true, timeout: 30000});
    return this.session.box(kQuestion);
  }

  questionOpen() {
    return this.page.$eval(kQuestion, (element) => element.open);
  }

  async buttonCenter(answer) {
    const box = await this.session.box(kButton[answer]);
    return {x: box.x + box.width / 2, y: box.y + box.height / 2};
  }

  // Presses the keys (DOM `code` names) one after the other.
  async keys(...codes) {
    for (const code of codes)
      await this.page.keyboard.press(code);
  }

  async click(answer) {
    const {x, y} = await this.buttonCenter(answer);
    await this.page.mouse.click(x, y);
  }

  // Waits until the question has gone and the program has shown its first frame.
  async waitForScene() {
    await this.page.waitForSelector(`${kQuestion}[open]`, {hidden: true, timeout: 30000});
    await this.session.waitForLine(kFirstFrame);
  }

  // Answers No with the keyboard (as the desktop tests do: Tab from Sì to No, Enter) and waits
  // for the first settled frame.
  async openWindowed() {
    await this.waitForQuestion();
    await this.keys('Tab', 'Enter');
    await this.waitForScene();
    return this.settledPicture();
  }

  // The canvas once every input given so far has been drawn: enough frames for what the input
  // queued, then the same picture over several frames.
  async settledPicture() {
    await this.session.waitForFrames(kFramesForQueuedInput);
    const deadline = Date.now() + kPictureWait;
    let previous = await this.session.canvasPicture();
    while (Date.now() < deadline) {
      await this.session.waitForFrames(kFramesBetweenPictures);
      const next = await this.session.canvasPicture();
      if (pictures.differenceCount(previous, next) === 0)
        return next;
      previous = next;
    }
    throw new Error(`the canvas did not settle in ${kPictureWait} ms`);
  }

  // The first settled picture that differs from `before`.
  async pictureAfterChange(before) {
    const deadline = Date.now() + kPictureWait;
    while (Date.now() < deadline) {
      const picture = await this.settledPicture();
      if (pictures.differenceCount(picture, before) > 0)
        return picture;
    }
    throw new Error(`the canvas did not change in ${kPictureWait} ms`);
  }

  // The canvas's centre in page coordinates.
  async sceneCenter() {
    const box = await this.session.box('#canvas');
    return {x: box.x + Math.floor(box.width / 2), y: box.y + Math.floor(box.height / 2)};
  }

  // A drag as the desktop tests make it: press at `from`, `steps` equal moves to `to`, release
  // (offsets from the canvas's centre).
  async drag(button, from, to, steps) {
    const c = await this.sceneCenter();
    const mouse = this.page.mouse;
    await mouse.move(c.x + from.x, c.y + from.y);
    await mouse.down({button});
    await mouse.move(c.x + to.x, c.y + to.y, {steps});
    await mouse.up({button});
  }

  // Resolves with the exit code the page's console gives once the program has ended.
  async exitCode() {
    const line = await this.session.waitForLine(kExit);
    return Number(kExit.exec(line)[1]);
  }

  async quitWithEscape() {
    await this.keys('Escape');
    return this.exitCode();
  }

  // Whether the page tells that the program has ended.
  showsEnded() {
    return this.page.$eval(kEnded, (element) => element.checkVisibility());
  }

  errors() {
    return this.session.errors;
  }

  close() {
    return this.session.close();
  }
}

module.exports = {ScenePage};
