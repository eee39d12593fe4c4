// Start-up code of the Hello demo. The engine calls the functions of
// quolvex_face when the matching events happen.
var hello = {
  clicks: 0
};

quolvex_face.mousedown = function (e) {
  hello.clicks++;
};
