var quolvex_Project = 
{
  "Property": {
    "ProjectName": "StarCatch",
    "GameSceneWidth": 800,
    "GameSceneHeight": 560,
    "ScreenWidth": 640,
    "ScreenHeight": 400,
    "title": "Star Catch",
    "TcpIP": "",
    "TcpPort": "",
    "Http": "",
    "ScreenFitMode": 1
  },
  "Option": {
    "fps": 60,
    "tag": 0,
    "tag1": 0,
    "tag2": 0,
    "tag3": 0,
    "showmodel": 0
  }
}
;
var quolvex_Layer = 
{
  "LayerList": [
    {},
    {
      "Property": {
        "LayerID": 1,
        "LayerName": "Back"
      },
      "ObjectList": [
        1
      ]
    },
    {
      "Property": {
        "LayerID": 2,
        "LayerName": "Play"
      },
      "ObjectList": [
        2,
        3,
        4,
        5,
        6,
        7,
        8,
        9
      ]
    }
  ]
}
;
var quolvex_GroupList = 
{
  "GroupList": [
    {
      "GroupID": 1,
      "GroupName": "Target",
      "ObjectList": [
        5,
        6
      ]
    },
    {
      "GroupID": 2,
      "GroupName": "Hud",
      "ObjectList": [
        3,
        4
      ]
    }
  ]
}
;
var quolvex_Object = 
{
  "ObjectList": [
    {},
    {
      "Property": {
        "ObjectID": 1,
        "ObjectType": 2,
        "ObjectName": "Sky",
        "Left": 0,
        "Top": 0,
        "Width": 640,
        "Height": 400,
        "BelongLayerID": 1,
        "IndexOfLayer": 1,
        "ImageFileID": 1,
        "FrameStyle": 0,
        "FrameIndex": 0,
        "TextFrames": "",
        "L9": 0,
        "T9": 0,
        "R9": 0,
        "B9": 0,
        "VoiceFileID": 0,
        "GroupID": 0,
        "TimerInterval": 0,
        "Data": "",
        "Parent": 0,
        "OriginID": 0,
        "OriginPos": 1,
        "SelfPos": 1,
        "offX": 0,
        "offY": 0
      },
      "Event": {
        "mousedown": 1,
        "mouseup": 1,
        "mousemove": 1,
        "ontimer": 1
      },
      "Option": {
        "tag": 0,
        "tag1": 0,
        "tag2": 0,
        "tag3": 0,
        "vx": 0,
        "vy": 0,
        "vw": 0,
        "vh": 0,
        "canclick": 0,
        "visbale": 1
      }
    },
    {
      "Property": {
        "ObjectID": 2,
        "ObjectType": 6,
        "ObjectName": "TopBar",
        "Left": 0,
        "Top": 0,
        "Width": 640,
        "Height": 48,
        "BelongLayerID": 2,
        "IndexOfLayer": 1,
        "GroupID": 0,
        "TimerInterval": 0,
        "Data": "",
        "Align": 2,
        "SizeStyle": 0,
        "Size": 48
      }
    },
    {
      "Property": {
        "ObjectID": 3,
        "ObjectType": 3,
        "ObjectName": "Caption",
        "Left": 12,
        "Top": 12,
        "Width": 217,
        "Height": 28,
        "BelongLayerID": 2,
        "IndexOfLayer": 2,
        "GameTxtID": 1,
        "GameTxtStyle": 0,
        "GroupID": 2,
        "TimerInterval": 0,
        "Data": "",
        "Parent": 0,
        "OriginID": 0,
        "OriginPos": 1,
        "SelfPos": 1,
        "offX": 12,
        "offY": 12
      },
      "Event": {
        "mousedown": 3,
        "mouseup": 3,
        "mousemove": 3,
        "ontimer": 3
      },
      "Option": {
        "tag": 0,
        "tag1": 0,
        "tag2": 0,
        "tag3": 0,
        "vx": 0,
        "vy": 0,
        "vw": 0,
        "vh": 0,
        "canclick": 0,
        "visbale": 1
      }
    },
    {
      "Property": {
        "ObjectID": 4,
        "ObjectType": 2,
        "ObjectName": "Score",
        "Left": 604,
        "Top": 12,
        "Width": 16,
        "Height": 24,
        "BelongLayerID": 2,
        "IndexOfLayer": 3,
        "ImageFileID": 3,
        "FrameStyle": 1,
        "FrameIndex": 1,
        "TextFrames": "0",
        "L9": 0,
        "T9": 0,
        "R9": 0,
        "B9": 0,
        "VoiceFileID": 0,
        "GroupID": 2,
        "TimerInterval": 0,
        "Data": "",
        "Parent": 0,
        "OriginID": 0,
        "OriginPos": 2,
        "SelfPos": 2,
        "offX": -20,
        "offY": 12
      },
      "Event": {
        "mousedown": 4,
        "mouseup": 4,
        "mousemove": 4,
        "ontimer": 4
      },
      "Option": {
        "tag": 0,
        "tag1": 0,
        "tag2": 0,
        "tag3": 0,
        "vx": 0,
        "vy": 0,
        "vw": 0,
        "vh": 0,
        "canclick": 0,
        "visbale": 1
      }
    },
    {
      "Property": {
        "ObjectID": 5,
        "ObjectType": 2,
        "ObjectName": "Star",
        "Left": 296,
        "Top": 176,
        "Width": 48,
        "Height": 48,
        "BelongLayerID": 2,
        "IndexOfLayer": 4,
        "ImageFileID": 2,
        "FrameStyle": 0,
        "FrameIndex": 0,
        "TextFrames": "",
        "L9": 0,
        "T9": 0,
        "R9": 0,
        "B9": 0,
        "VoiceFileID": 0,
        "GroupID": 1,
        "TimerInterval": 0,
        "Data": "",
        "Parent": 0,
        "OriginID": 0,
        "OriginPos": 1,
        "SelfPos": 1,
        "offX": 296,
        "offY": 176
      },
      "Event": {
        "mousedown": 5,
        "mouseup": 5,
        "mousemove": 5,
        "ontimer": 5
      },
      "Option": {
        "tag": 1,
        "tag1": 0,
        "tag2": 0,
        "tag3": 0,
        "vx": 0,
        "vy": 0,
        "vw": 0,
        "vh": 0,
        "canclick": 1,
        "visbale": 1
      }
    },
    {
      "Property": {
        "ObjectID": 6,
        "ObjectType": 4,
        "ObjectName": "Hint",
        "Left": 280,
        "Top": 230,
        "Width": 80,
        "Height": 20,
        "BelongLayerID": 2,
        "IndexOfLayer": 5,
        "Text": "Catch me!",
        "FontSize": 12,
        "FontBold": 0,
        "FontColorR": 255,
        "FontColorG": 255,
        "FontColorB": 255,
        "FontColor": "#FFFFFF",
        "BackColorR": 0,
        "BackColorG": 0,
        "BackColorB": 0,
        "BackColorA": 96,
        "BackColor": "#000000",
        "GameTxtStyle": 0,
        "LineSpace": 0,
        "GroupID": 1,
        "TimerInterval": 0,
        "Data": "",
        "Parent": 0,
        "OriginID": 5,
        "OriginPos": 1,
        "SelfPos": 1,
        "offX": 0,
        "offY": 6
      },
      "Event": {
        "mousedown": 5,
        "mouseup": 6,
        "mousemove": 6,
        "ontimer": 6
      },
      "Option": {
        "tag": 0,
        "tag1": 0,
        "tag2": 0,
        "tag3": 0,
        "vx": 0,
        "vy": 0,
        "vw": 0,
        "vh": 0,
        "canclick": 1,
        "visbale": 1
      }
    },
    {
      "Property": {
        "ObjectID": 7,
        "ObjectType": 2,
        "ObjectName": "Star2",
        "Left": 120,
        "Top": 90,
        "Width": 48,
        "Height": 48,
        "BelongLayerID": 2,
        "IndexOfLayer": 6,
        "ImageFileID": 2,
        "FrameStyle": 0,
        "FrameIndex": 0,
        "TextFrames": "",
        "L9": 0,
        "T9": 0,
        "R9": 0,
        "B9": 0,
        "VoiceFileID": 0,
        "GroupID": 0,
        "TimerInterval": 0,
        "Data": "",
        "Parent": 0,
        "OriginID": 0,
        "OriginPos": 1,
        "SelfPos": 1,
        "offX": 120,
        "offY": 90
      },
      "Event": {
        "mousedown": 5,
        "mouseup": 7,
        "mousemove": 7,
        "ontimer": 7
      },
      "Option": {
        "tag": 1,
        "tag1": 0,
        "tag2": 0,
        "tag3": 0,
        "vx": 0,
        "vy": 0,
        "vw": 0,
        "vh": 0,
        "canclick": 1,
        "visbale": 1
      }
    },
    {
      "Property": {
        "ObjectID": 8,
        "ObjectType": 2,
        "ObjectName": "Star3",
        "Left": 480,
        "Top": 120,
        "Width": 48,
        "Height": 48,
        "BelongLayerID": 2,
        "IndexOfLayer": 7,
        "ImageFileID": 2,
        "FrameStyle": 0,
        "FrameIndex": 0,
        "TextFrames": "",
        "L9": 0,
        "T9": 0,
        "R9": 0,
        "B9": 0,
        "VoiceFileID": 0,
        "GroupID": 0,
        "TimerInterval": 0,
        "Data": "",
        "Parent": 0,
        "OriginID": 0,
        "OriginPos": 1,
        "SelfPos": 1,
        "offX": 480,
        "offY": 120
      },
      "Event": {
        "mousedown": 5,
        "mouseup": 8,
        "mousemove": 8,
        "ontimer": 8
      },
      "Option": {
        "tag": 1,
        "tag1": 0,
        "tag2": 0,
        "tag3": 0,
        "vx": 0,
        "vy": 0,
        "vw": 0,
        "vh": 0,
        "canclick": 1,
        "visbale": 1
      }
    },
    {
      "Property": {
        "ObjectID": 9,
        "ObjectType": 2,
        "ObjectName": "Catcher",
        "Left": 288,
        "Top": 368,
        "Width": 64,
        "Height": 20,
        "BelongLayerID": 2,
        "IndexOfLayer": 8,
        "ImageFileID": 4,
        "FrameStyle": 0,
        "FrameIndex": 0,
        "TextFrames": "",
        "L9": 0,
        "T9": 0,
        "R9": 0,
        "B9": 0,
        "VoiceFileID": 0,
        "GroupID": 0,
        "TimerInterval": 0,
        "Data": "",
        "Parent": 0,
        "OriginID": 0,
        "OriginPos": 1,
        "SelfPos": 1,
        "offX": 288,
        "offY": 368
      },
      "Event": {
        "mousedown": 9,
        "mouseup": 9,
        "mousemove": 9,
        "ontimer": 9
      },
      "Option": {
        "tag": 0,
        "tag1": 0,
        "tag2": 0,
        "tag3": 0,
        "vx": 0,
        "vy": 0,
        "vw": 0,
        "vh": 0,
        "canclick": 1,
        "visbale": 1
      }
    }
  ]
}
;
var quolvex_Image = 
{
  "ImageFileList": [
    {},
    {
      "bmp": "00001.png",
      "w_all": 160,
      "h_all": 100,
      "w": 1,
      "h": 1,
      "frame_all": 1,
      "content": ""
    },
    {
      "bmp": "00002.png",
      "w_all": 48,
      "h_all": 48,
      "w": 1,
      "h": 1,
      "frame_all": 1,
      "content": ""
    },
    {
      "bmp": "00003.png",
      "w_all": 160,
      "h_all": 24,
      "w": 10,
      "h": 1,
      "frame_all": 10,
      "content": "0123456789"
    },
    {
      "bmp": "00004.png",
      "w_all": 64,
      "h_all": 20,
      "w": 1,
      "h": 1,
      "frame_all": 1,
      "content": ""
    }
  ]
}
;
var quolvex_GameTxt = 
{
  "GameTxtList": [
    {},
    {
      "Text": "Catch the stars!",
      "Size": 18,
      "Bold": 1,
      "ColorR": 255,
      "ColorG": 255,
      "ColorB": 0,
      "ColorA": 255,
      "BackColorR": 0,
      "BackColorG": 0,
      "BackColorB": 0,
      "BackColorA": 0
    }
  ]
}
;
var quolvex_Voice = 
{
  "VoiceFileList": [
    {},
    {
      "file": "00001.wav"
    },
    {
      "file": "00002.wav"
    }
  ]
}
;
