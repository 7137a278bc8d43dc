// One run of the scene's page, used as a person would: the page opened, its question answered
// by keys or a click, its canvas looked at and typed into, Esc at the end. The browser twin of
// tests/app/scene_session.h.
'use strict';

const {PageSession} = require('./browser');
const pictures = require('./pictures');

// The page's parts the tests look for: the question is a modal dialog holding the box's picture,
// whose data-buttons attribute gives each button's label and place in CSS pixels.
const kQuestion = '#lumora-box';
const kQuestionPicture = '#lumora-box-picture';
const kQuestionShown = /^lumora: box shown$/;
const kLabel = {yes: 'Sì', no: 'No'};
const kFirstFrame = /^lumora: frame 1$/;
const kExit = /^lumora: exit (-?\d+)$/;
const kEnded = '#lumora-ended';

// More frames than the messages one step queues: the program takes one message a frame, and a
// drag of 30 steps is 32 of them.
const kFramesForQueuedInput = 40;
// Frames between two pictures of a settled canvas.
const kFramesBetweenPictures = 6;
// How long a picture may take to settle or change before the step counts as failed.
const kPictureWait = 30000;

// The first of the pictures `take()` gives that differs from `before`.
async function firstDiffering(take, before, what) {
  const deadline = Date.now() + kPictureWait;
  while (Date.now() < deadline) {
    const picture = await take();
    if (pictures.differenceCount(picture, before) > 0)
      return picture;
  }
  throw new Error(`${what} did not change in ${kPictureWait} ms`);
}

class ScenePage {
  constructor(session) {
    this.session = session;
    this.page = session.page;
  }

  static async open(browser, url, options) {
    return new ScenePage(await PageSession.open(browser, url, options));
  }

  // Waits for the question to show, drawn.
  async waitForQuestion() {
    await this.session.waitForLine(kQuestionShown);
    await this.page.waitForSelector(`${kQuestion}[open]`, {visible: true, timeout: 30000});
  }

  // What the screen shows of the question's picture.
  questionPicture() {
    return this.session.elementPicture(kQuestionPicture);
  }

  // Resolves with the question's picture once it differs from `before`.
  waitForQuestionChange(before) {
    return firstDiffering(() => this.questionPicture(), before, 'the question');
  }

  questionOpen() {
    return this.page.$eval(kQuestion, (element) => element.open);
  }

  // The question's buttons as the page describes them: label, answer, and place in CSS pixels
  // of its picture.
  async questionButtons() {
    return JSON.parse(await this.page.$eval(kQuestionPicture, (element) => element.dataset.buttons));
  }

  async buttonCenter(answer) {
    const picture = await this.session.box(kQuestionPicture);
    const buttons = await this.questionButtons();
    const button = buttons.find((candidate) => candidate.label === kLabel[answer]);
    if (!button)
      throw new Error(`no button "${kLabel[answer]}" in the question: ${JSON.stringify(buttons)}`);
    return {x: picture.x + button.x + button.width / 2, y: picture.y + button.y + button.height / 2};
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

  // Answers the question No with the keyboard (as the desktop tests do: Tab from Sì to No,
  // Enter); resolves with the first settled frame.
  async answerNo() {
    await this.keys('Tab', 'Enter');
    await this.waitForScene();
    return this.settledPicture();
  }

  async openWindowed() {
    await this.waitForQuestion();
    return this.answerNo();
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
  pictureAfterChange(before) {
    return firstDiffering(() => this.settledPicture(), before, 'the canvas');
  }

  // The canvas's centre in page coordinates.
  async sceneCenter() {
    const box = await this.session.box('#canvas');
    return {x: box.x + Math.floor(box.width / 2), y: box.y + Math.floor(box.height / 2)};
  }

  // A drag as the desktop tests make it (testing_support/drag.h): press at `from`, `steps`
  // equal moves to whole pixels towards `to`, release (offsets from the canvas's centre).
  async drag(button, from, to, steps) {
    const c = await this.sceneCenter();
    const mouse = this.page.mouse;
    await mouse.move(c.x + from.x, c.y + from.y);
    await mouse.down({button});
    for (let i = 1; i <= steps; ++i) {
      await mouse.move(c.x + from.x + Math.trunc(((to.x - from.x) * i) / steps),
                       c.y + from.y + Math.trunc(((to.y - from.y) * i) / steps));
    }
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

  // The exit status the page shows the program ended with; null while it shows none.
  shownExitStatus() {
    return this.page.$eval(kEnded, (element) => (element.checkVisibility() && element.textContent.trim() !== ''
                                                     ? Number(element.dataset.status) : null));
  }

  errors() {
    return this.session.errors;
  }

  close() {
    return this.session.close();
  }
}

module.exports = {ScenePage};
