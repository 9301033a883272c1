// What links mean to the page, and where images come from.
import assert from 'node:assert/strict';
import test from 'node:test';
import { JSDOM } from 'jsdom';
import { applyImagePolicy, siteToAllow } from '../../src/render/images.js';
import { classifyHref, remoteImageSite, resolveImage } from '../../src/render/urls.js';

test('link classification', async (t) => {
  const cases = [
    ['#intro', 'fragment', 'intro'],
    ['#%E6%A6%82%E8%A6%81', 'fragment', '概要'],
    ['#%zz', 'fragment', '%zz'],
    ['https://example.com/a?b#c', 'external', 'https://example.com/a?b#c'],
    ['HTTP://Example.com', 'external', 'http://example.com/'],
    ['other.md', 'relative', 'other.md'],
    ['sub/b.md#part', 'relative', 'sub/b.md#part'],
    ['../up.md', 'relative', '../up.md'],
    ['a%20b.md', 'relative', 'a%20b.md'],
    ['mailto:me@example.com', 'none'],
    ['javascript:alert(1)', 'none'],
    ['java\tscript:alert(1)', 'none'],
    [' JavaScript:alert(1)', 'none'],
    ['data:text/html,x', 'none'],
    ['file:///etc/passwd', 'none'],
    ['C:/x.md', 'none'],
    ['/abs.md', 'none'],
    ['\\\\server\\share.md', 'none'],
    ['//example.com/x', 'none'],
    ['https://', 'none'],
    ['', 'none'],
    [null, 'none'],
  ];
  for (const [href, kind, value] of cases) {
    await t.test(JSON.stringify(href), () => {
      const result = classifyHref(href);
      assert.equal(result.kind, kind);
      if (value !== undefined) assert.equal(result.value, value);
    });
  }
});

test('image resolution', async (t) => {
  const base = 'https://doc.kestrune.invalid/';
  const local = { imageBaseUrl: base, allowRemoteImages: false };
  const cases = [
    ['img/a.png', 'local', `${base}img/a.png`],
    ['./img//a.png', 'local', `${base}img/a.png`],
    ['img/a%20b.png', 'local', `${base}img/a%20b.png`],
    ['img/写真.png', 'local', `${base}img/%E5%86%99%E7%9C%9F.png`],
    ['img/%E5%86%99%E7%9C%9F.png', 'local', `${base}img/%E5%86%99%E7%9C%9F.png`],
    ['a/../b.png', 'local', `${base}b.png`],
    ['a.png?v=2#x', 'local', `${base}a.png`],
    ['img\\win.png', 'local', `${base}img/win.png`],
    ['q%3Fx.png', 'local', `${base}q%3Fx.png`],
    ['../secret.png', 'invalid'],
    ['a/../../secret.png', 'invalid'],
    ['%2e%2e/secret.png', 'invalid'],
    ['a%2F..%2F..%2Fsecret.png', 'invalid'],
    ['..\\secret.png', 'invalid'],
    ['/etc/x.png', 'invalid'],
    ['\\\\server\\x.png', 'invalid'],
    ['//evil.example/x.png', 'invalid'],
    ['file:///c:/x.png', 'invalid'],
    ['javascript:alert(1)', 'invalid'],
    ['data:text/html;base64,PHNjcmlwdD4=', 'invalid'],
    ['%zz.png', 'invalid'],
    ['.', 'invalid'],
    ['', 'invalid'],
    ['data:image/png;base64,iVBOR', 'inline', 'data:image/png;base64,iVBOR'],
    ['https://example.com/a.png', 'blocked', 'https://example.com/a.png'],
  ];
  for (const [src, kind, url] of cases) {
    await t.test(src, () => {
      const result = resolveImage(src, local);
      assert.equal(result.kind, kind);
      if (url !== undefined) assert.equal(result.url, url);
    });
  }
  await t.test('remote images load only when allowed', () => {
    assert.equal(resolveImage('https://example.com/a.png', { ...local, allowRemoteImages: true }).kind, 'remote');
  });
  await t.test('an allowed site lets its own https images through, and nothing else', () => {
    const sites = { ...local, remoteImageSites: ['example.com'] };
    const cases = [
      ['https://example.com/a.png', 'remote'],
      ['HTTPS://EXAMPLE.COM/a.png', 'remote'],
      ['https://example.com:8443/a.png', 'remote'],
      ['http://example.com/a.png', 'blocked'],
      ['https://img.example.com/a.png', 'blocked'],
      ['https://example.com.evil.test/a.png', 'blocked'],
      ['https://user@example.com/a.png', 'blocked'],
      ['https://example.com@evil.test/a.png', 'blocked'],
    ];
    for (const [src, kind] of cases) assert.equal(resolveImage(src, sites).kind, kind, src);
  });
  await t.test('the site of an image is its host name as the browser writes it', () => {
    const cases = [
      ['https://Example.COM/a.png', 'example.com'],
      ['https://例え.jp/a.png', 'xn--r8jz45g.jp'],
      ['https://[::1]:8443/a.png', '[::1]'],
      [' https://example.com/a.png', 'example.com'],
      ['http://example.com/a.png', null],
      ['https://u:p@example.com/a.png', null],
      ['https://exa mple.com/a.png', null],
      ['img/a.png', null],
    ];
    for (const [src, site] of cases) assert.equal(remoteImageSite(src), site, src);
  });
  await t.test('snapshot base', () => {
    const snapshot = { imageBaseUrl: `${base}__snapshot__:/3/`, allowRemoteImages: false };
    assert.equal(resolveImage('img/a.png', snapshot).url, `${base}__snapshot__:/3/img/a.png`);
    assert.equal(resolveImage('../a.png', snapshot).kind, 'invalid');
  });
  await t.test('no base, no local image', () => {
    assert.equal(resolveImage('a.png', { imageBaseUrl: undefined }).kind, 'invalid');
  });
});

test('image policy on the DOM', async (t) => {
  const { document } = new JSDOM('').window;
  const base = 'https://doc.kestrune.invalid/';
  const apply = (html, options = {}) => {
    const holder = document.createElement('div');
    holder.innerHTML = html;
    const context = {
      imageBaseUrl: base, allowRemoteImages: false, deferImages: false, imageUrls: new Set(),
      labels: { remoteImageBlocked: '外部画像をブロック', allowImagesFrom: '{site} を許可' }, ...options,
    };
    for (const img of holder.querySelectorAll('img')) applyImagePolicy(img, context);
    return { holder, urls: [...context.imageUrls] };
  };
  await t.test('local images get their URL and are collected once', () => {
    const { holder, urls } = apply('<img src="a.png" alt="A"><img src="./a.png">');
    assert.equal(holder.innerHTML, `<img alt="A" loading="lazy" decoding="async" src="${base}a.png"><img loading="lazy" decoding="async" src="${base}a.png">`);
    assert.deepEqual(urls, [`${base}a.png`]);
  });
  await t.test('deferred images wait in data-src', () => {
    const { holder, urls } = apply('<img src="a.png" data-src="https://evil.example/x.png">', { deferImages: true });
    const img = holder.querySelector('img');
    assert.equal(img.getAttribute('src'), null);
    assert.equal(img.getAttribute('data-src'), `${base}a.png`);
    assert.deepEqual(urls, [`${base}a.png`]);
  });
  await t.test('blocked remote images become a placeholder, with a button for their site when https', () => {
    const { holder, urls } = apply('<p><img src="https://example.com/t.png" alt="chart"><img src="http://example.com/u.png"></p>');
    assert.equal(holder.innerHTML, '<p><span class="remote-image-blocked" title="https://example.com/t.png">外部画像をブロック: chart'
      + '<button type="button" class="remote-image-allow">example.com を許可</button></span>'
      + '<span class="remote-image-blocked" title="http://example.com/u.png">外部画像をブロック</span></p>');
    assert.deepEqual(urls, []);
    assert.equal(siteToAllow(holder.querySelector('button')), 'example.com');
    const forged = document.createElement('button');
    forged.className = 'remote-image-allow';
    assert.equal(siteToAllow(forged), null, 'a button the document made allows nothing');
    const odd = apply('<img src="https://a$&b.example/t.png">').holder.querySelector('button');
    assert.equal(odd.textContent, 'a$&b.example を許可', 'the host name is shown as it is');
  });
  await t.test('unusable sources load nothing', () => {
    const { holder } = apply('<img src="../x.png" alt="x"><img src="javascript:alert(1)">');
    assert.equal(holder.innerHTML, '<img alt="x"><img>');
  });
});
