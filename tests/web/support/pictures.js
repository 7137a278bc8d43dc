// Pictures of the page as the tests judge them: decoded PNGs ({width, height, data} with four
// bytes a pixel), compared with each other and with the X11 build's pictures, by the measures the
// desktop tests use for the scene (tests/app/scene_pictures.h).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {PNG} = require('pngjs');

function decodePng(buffer) {
  const png = PNG.sync.read(buffer);
  return {width: png.width, height: png.height, data: png.data};
}

function loadPng(file) {
  return decodePng(fs.readFileSync(file));
}

// Keeps the picture for people as `name`.png in $LUMORA_TEST_ARTIFACTS, or the working folder.
function saveArtifact(image, name) {
  const folder = process.env.LUMORA_TEST_ARTIFACTS || process.cwd();
  fs.mkdirSync(folder, {recursive: true});
  const png = new PNG({width: image.width, height: image.height});
  image.data.copy(png.data);
  const file = path.join(folder, `${name}.png`);
  fs.writeFileSync(file, PNG.sync.write(png));
  return file;
}

// The largest difference of one colour channel at the pixel (x, y) of two pictures.
function channelDistance(a, b, x, y, bx = x, by = y) {
  const i = 4 * (y * a.width + x);
  const j = 4 * (by * b.width + bx);
  return Math.max(Math.abs(a.data[i] - b.data[j]), Math.abs(a.data[i + 1] - b.data[j + 1]),
                  Math.abs(a.data[i + 2] - b.data[j + 2]));
}

function sameSize(a, b) {
  return a.width === b.width && a.height === b.height;
}

// Pixels where the pictures differ by more than `tolerance` levels in some channel.
function differenceCount(a, b, tolerance = 0) {
  let count = 0;
  for (let y = 0; y < Math.min(a.height, b.height); ++y)
    for (let x = 0; x < Math.min(a.width, b.width); ++x)
      count += channelDistance(a, b, x, y) > tolerance;
  return count;
}

// Where the picture itself changes by more than `tolerance` from a neighbouring pixel, widened
// by `reach` pixels: the edges a renderer may place a pixel to either side of.
function edgeMask(image, tolerance, reach) {
  const {width, height} = image;
  const edge = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      if ((x + 1 < width && channelDistance(image, image, x, y, x + 1, y) > tolerance) ||
          (y + 1 < height && channelDistance(image, image, x, y, x, y + 1) > tolerance)) {
        edge[y * width + x] = 1;
        if (x + 1 < width)
          edge[y * width + x + 1] = 1;
        if (y + 1 < height)
          edge[(y + 1) * width + x] = 1;
      }
  const near = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      if (!edge[y * width + x])
        continue;
      for (let dy = -reach; dy <= reach; ++dy)
        for (let dx = -reach; dx <= reach; ++dx) {
          const nx = x + dx;
          const ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < width && ny < height)
            near[ny * width + nx] = 1;
        }
    }
  return near;
}

// How `picture` differs from `reference` (the same scene from another renderer): the pixels
// off by more than `tolerance` levels, and how many of those lie away from every edge of the
// reference (more than `reach` pixels from where it changes by more than `tolerance`).
function compareWithReference(picture, reference, tolerance = 16, reach = 2) {
  if (!sameSize(picture, reference))
    return {sameSize: false, off: Infinity, offEdges: Infinity, share: 1};
  const edges = edgeMask(reference, tolerance, reach);
  let off = 0;
  let offEdges = 0;
  for (let y = 0; y < picture.height; ++y)
    for (let x = 0; x < picture.width; ++x)
      if (channelDistance(picture, reference, x, y) > tolerance) {
        ++off;
        offEdges += !edges[y * picture.width + x];
      }
  return {sameSize: true, off, offEdges, share: off / (picture.width * picture.height)};
}

function luminance(data, i) {
  return Math.floor((299 * data[i] + 587 * data[i + 1] + 114 * data[i + 2]) / 1000);
}

// The surface's pixels on the scene's black background: any clearly lit pixel (brighter than
// `luma`, for a background of another grey).
function surfaceAt(image, x, y, luma = 24) {
  return luminance(image.data, 4 * (y * image.width + x)) > luma;
}

function surfacePixels(image) {
  let count = 0;
  for (let y = 0; y < image.height; ++y)
    for (let x = 0; x < image.width; ++x)
      count += surfaceAt(image, x, y);
  return count;
}

// The box holding every pixel (x, y) of the picture for which `wanted(image, x, y)` holds;
// zero-sized when there is none.
function boundingBox(image, wanted) {
  let left = Infinity;
  let top = Infinity;
  let right = -1;
  let bottom = -1;
  for (let y = 0; y < image.height; ++y)
    for (let x = 0; x < image.width; ++x)
      if (wanted(image, x, y)) {
        left = Math.min(left, x);
        right = Math.max(right, x);
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
      }
  return right < 0 ? {x: 0, y: 0, width: 0, height: 0}
                   : {x: left, y: top, width: right - left + 1, height: bottom - top + 1};
}

// The box the lit surface fills.
function silhouette(image, luma = 24) {
  return boundingBox(image, (picture, x, y) => surfaceAt(picture, x, y, luma));
}

// Pixels where one picture shows the surface and the other does not.
function silhouetteDifference(a, b, luma = 24) {
  let count = 0;
  for (let y = 0; y < Math.min(a.height, b.height); ++y)
    for (let x = 0; x < Math.min(a.width, b.width); ++x)
      count += surfaceAt(a, x, y, luma) !== surfaceAt(b, x, y, luma);
  return count;
}

// Mean position of the pixels the surface covers in `after` but not in `before`; null when
// there are none.
function meanOfNewlyCovered(before, after) {
  let sumX = 0;
  let sumY = 0;
  let count = 0;
  for (let y = 0; y < Math.min(before.height, after.height); ++y)
    for (let x = 0; x < Math.min(before.width, after.width); ++x)
      if (surfaceAt(after, x, y) && !surfaceAt(before, x, y)) {
        sumX += x;
        sumY += y;
        ++count;
      }
  return count ? {x: sumX / count, y: sumY / count} : null;
}

module.exports = {
  decodePng,
  loadPng,
  saveArtifact,
  sameSize,
  differenceCount,
  compareWithReference,
  surfacePixels,
  silhouette,
  silhouetteDifference,
  meanOfNewlyCovered,
};
