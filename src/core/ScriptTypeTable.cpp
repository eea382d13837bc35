#include "core/ScriptTypeTable.h"

#include <array>
#include <atomic>
#include <string>
#include <string_view>

#include "platform/clr/Exceptions.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/HostType.h"
#include "script/RegHelper_Dele.h"
#include "script/RegHelper_Type.h"
#include "script/RegHelper_TypeFallback.h"
#include "script/VKType.h"
#include "script/VKS_Environment.h"

namespace gs {

namespace {

using A = ScriptRowAdapter;

// The vocabulary, in registration order. Four keywords come twice with the same type
// ("PanelDownloadAndLoading", "List<Vector3>", "AnimationOrTween.Trigger",
// "Karth.EventData"); the delegate types come last, but for "UIEventListener.VoidDelegate".
// Host types are named as registered: nested types with '+', generic arguments in <>.
constexpr ScriptTypeRow kRows[] = {
    {"System.Collections.Generic.KeyValuePair<string,IList<Token>>", "KeyValuePair<string,IList<Vusk.Token>>", A::Plain},
    {"VKS_Environment", "Vusk.VKS_Environment", A::Plain},
    {"List<VKS_Environment>", "List<Vusk.VKS_Environment>", A::Plain},
    {"IVKS_Type", "Vusk.IVKS_Type", A::Plain},
    {"TokenType", "Vusk.TokenType", A::Plain},
    {"IVKS_TokenParser", "Vusk.IVKS_TokenParser", A::Plain},
    {"IVKS_Expression_Compiler", "Vusk.IVKS_Expression_Compiler", A::Plain},
    {"Token", "Vusk.Token", A::Plain},
    {"IList<IVKS_Type>", "IList<Vusk.IVKS_Type>", A::Plain},
    {"IList<Token>", "IList<Vusk.Token>", A::Plain},
    {"Dictionary<string,IList<Token>>", "Dictionary<string,IList<Vusk.Token>>", A::Plain},
    {"System.Collections.Generic.KeyValuePair<int,DynNetObject>", "KeyValuePair<int,DynNetObject>", A::Plain},
    {"System.Collections.Generic.KeyValuePair<int,DynObject>", "KeyValuePair<int,DynObject>", A::Plain},
    {"ScriptThread", "ScriptThread", A::Plain},
    {"MyThreadParam", "MyThreadParam", A::Plain},
    {"AsyncTheadOperation", "AsyncTheadOperation", A::Plain},
    {"DynNetObject", "DynNetObject", A::Plain},
    {"Dictionary<int,DynNetObject>", "Dictionary<int,DynNetObject>", A::Plain},
    {"Dictionary<int,DynObject>", "Dictionary<int,DynObject>", A::Plain},
    {"Dictionary<int,DynScirptBehaviour>", "Dictionary<int,DynScirptBehaviour>", A::Plain},
    {"List<DynNetObject>", "List<DynNetObject>", A::Plain},
    {"DynNetObject[]", "DynNetObject[]", A::Plain},
    {"DynNetGroup", "DynNetGroup", A::Plain},
    {"DynObject", "DynObject", A::Plain},
    {"List<DynObject>", "List<DynObject>", A::Plain},
    {"DynObjectDataType", "DynObjectDataType", A::Plain},
    {"BgTheadManager", "BgTheadManager", A::Plain},
    {"Logger", "Logger", A::Plain},
    {"List<DynNetGroup>", "List<DynNetGroup>", A::Plain},
    {"ForTestScript", "ForTestScript", A::Plain},
    {"SortedDictionary<int,DynNetObject>", "SortedDictionary<int,DynNetObject>", A::Plain},
    {"SortedDictionary<int,DynObject>", "SortedDictionary<int,DynObject>", A::Plain},
    {"SortedDictionary<int,DynScirptBehaviour>", "SortedDictionary<int,DynScirptBehaviour>", A::Plain},
    {"DynScirptBehaviour", "DynScirptBehaviour", A::Plain},
    {"Main", "Main", A::Plain},
    {"GlobalData", "GlobalData", A::Plain},
    {"ScriptInstanceHelper", "ScriptInstanceHelper", A::Plain},
    {"DynScirptBehaviour[]", "DynScirptBehaviour[]", A::Plain},
    {"DynScirptBehaviour [,]", "DynScirptBehaviour[,]", A::Plain},
    {"FileAES", "FileAES", A::Plain},
    {"PacketAES", "PacketAES", A::Plain},
    {"CRC", "CRC", A::Plain},
    {"Encrypt", "Encrypt", A::Plain},
    {"AHuffman", "AHuffman", A::Plain},
    {"MiddleFilter", "MiddleFilter", A::Plain},
    {"RPCManager", "RPCManager", A::Plain},
    {"PacketBuff", "PacketBuff", A::Plain},
    {"RPCHeader", "RPCHeader", A::Plain},
    {"RPCContext", "RPCContext", A::Plain},
    {"SessionID", "SessionID", A::Plain},
    {"RPCNetID", "RPCNetID", A::Plain},
    {"RPCMask", "RPCMask", A::Plain},
    {"ServiceConnection", "ServiceConnection", A::Plain},
    {"NetGroup", "NetGroup", A::Plain},
    {"NetObject", "NetObject", A::Plain},
    {"Player", "Player", A::Plain},
    {"MessageService", "MessageService", A::Plain},
    {"UserSystem", "UserSystem", A::Plain},
    {"PanelDownloadAndLoading", "PanelDownloadAndLoading", A::Plain},
    {"PanelDownloadAndLoading", "PanelDownloadAndLoading", A::Plain},
    {"AnimationPerfabScript", "AnimationPerfabScript", A::Plain},
    {"DiversePlatformPath", "DiversePlatformPath", A::Plain},
    {"QuenlorSDK", "QuenlorSDK", A::Plain},
    {"IAPApple", "IAPApple", A::Plain},
    {"AnimationIgronTime", "AnimationIgronTime", A::Plain},
    {"RenderTextureRoot", "RenderTextureRoot", A::Plain},
    {"LoadEffect", "LoadEffect", A::Plain},
    {"MusicControl", "MusicControl", A::Plain},
    {"ParabolaScript", "ParabolaScript", A::Plain},
    {"playAnimSE", "playAnimSE", A::Plain},
    {"OneLoadingSkill", "OneLoadingSkill", A::Plain},
    {"OneLoadingSkill[]", "OneLoadingSkill[]", A::Plain},
    {"ResourceManager", "ResourceManager", A::Plain},
    {"ResourceManager.BundleType", "BundleType", A::Plain},
    {"UIManager", "UIManager", A::Plain},
    {"UIManager.PanelType", "UIManager+PanelType", A::Plain},
    {"HidePopup", "HidePopup", A::Plain},
    {"PanelOffset", "PanelOffset", A::Plain},
    {"PanelDragScroll", "PanelDragScroll", A::Plain},
    {"OneTipsBox", "OneTipsBox", A::Plain},
    {"OneTipsTop", "OneTipsTop", A::Plain},
    {"PanelOffsetBoxCollider", "PanelOffsetBoxCollider", A::Plain},
    {"OffsetScaleType", "OffsetScaleType", A::Plain},
    {"PanelOffsetDrag", "PanelOffsetDrag", A::Plain},
    {"PanelOffsetGrid", "PanelOffsetGrid", A::Plain},
    {"PanelOffsetSize", "PanelOffsetSize", A::Plain},
    {"PanelOffsetIpadScale", "PanelOffsetIpadScale", A::Plain},
    {"PanelOffsetIpad", "PanelOffsetIpad", A::Plain},
    {"ParticleSystemScale", "ParticleSystemScale", A::Plain},
    {"ParticleSystemIgnoreTime", "ParticleSystemIgnoreTime", A::Plain},
    {"ServerList", "ServerList", A::Plain},
    {"ShowClickEffect", "ShowClickEffect", A::Plain},
    {"ShowTips", "ShowTips", A::Plain},
    {"PanelConfrimUpdate", "PanelConfrimUpdate", A::Plain},
    {"PanelKvoLogin", "PanelKvoLogin", A::Plain},
    {"PanelKvoLogin.AssetContent", "PanelKvoLogin+AssetContent", A::Plain},
    {"PanelKvoHorseLight", "PanelKvoHorseLight", A::Plain},
    {"PanelKvoHorseLight.OneHorseLight", "PanelKvoHorseLight+OneHorseLight", A::Plain},
    {"PanelKvoWorldHorseLight", "PanelKvoWorldHorseLight", A::Plain},
    {"PanelUser", "PanelUser", A::Plain},
    {"SwitchPanel", "SwitchPanel", A::Plain},
    {"SwitchPanel.MoveEff", "SwitchPanel+MoveEff", A::Plain},
    {"SwitchPanel.parentTransform", "SwitchPanel+parentTransform", A::Plain},
    {"UIEventListener", "UIEventListener", A::Plain},
    {"UITextureEnableUV", "UITextureEnableUV", A::Plain},
    {"UITweener.Method", "UITweener+Method", A::Plain},
    {"UITweener.Style", "UITweener+Style", A::Plain},
    {"UIPanel", "UIPanel", A::Plain},
    {"UIPanel[]", "UIPanel[]", A::Plain},
    {"UILabel", "UILabel", A::Plain},
    {"UILabel[]", "UILabel[]", A::Plain},
    {"List<UILabel>", "List<UILabel>", A::Plain},
    {"UISprite", "UISprite", A::Plain},
    {"UISlicedSprite", "UISlicedSprite", A::Plain},
    {"List<UISprite>", "List<UISprite>", A::Plain},
    {"UITexture", "UITexture", A::Plain},
    {"UITexture[]", "UITexture[]", A::Plain},
    {"List<UITexture>", "List<UITexture>", A::Plain},
    {"UIDrawCall", "UIDrawCall", A::Plain},
    {"UIWidget", "UIWidget", A::Plain},
    {"UICheckbox", "UICheckbox", A::Plain},
    {"UICheckbox[]", "UICheckbox[]", A::Plain},
    {"IgnoreTimeScale", "IgnoreTimeScale", A::Plain},
    {"UITweener", "UITweener", A::Plain},
    {"UITweener[]", "UITweener[]", A::Plain},
    {"TweenPosition", "TweenPosition", A::Plain},
    {"TweenScale", "TweenScale", A::Plain},
    {"TweenScale[]", "TweenScale[]", A::Plain},
    {"TweenTransform", "TweenTransform", A::Plain},
    {"TweenTransform[]", "TweenTransform[]", A::Plain},
    {"TweenVolume", "TweenVolume", A::Plain},
    {"TweenVolume[]", "TweenVolume[]", A::Plain},
    {"TweenRotation", "TweenRotation", A::Plain},
    {"TweenRotation[]", "TweenRotation[]", A::Plain},
    {"TweenAlpha", "TweenAlpha", A::Plain},
    {"TweenCirclePosition", "TweenCirclePosition", A::Plain},
    {"TweenCirclePosition[]", "TweenCirclePosition[]", A::Plain},
    {"TweenActorAlpha", "TweenActorAlpha", A::Plain},
    {"TweenEulerAngle", "TweenEulerAngle", A::Plain},
    {"TweenEulerAngle[]", "TweenEulerAngle[]", A::Plain},
    {"TweenPosition[]", "TweenPosition[]", A::Plain},
    {"TweenAlpha[]", "TweenAlpha[]", A::Plain},
    {"TweenFOV", "TweenFOV", A::Plain},
    {"TweenFOV[]", "TweenFOV[]", A::Plain},
    {"TweenNumber", "TweenNumber", A::Plain},
    {"TweenNumber[]", "TweenNumber[]", A::Plain},
    {"TweenFillAmount", "TweenFillAmount", A::Plain},
    {"TweenFillAmount[]", "TweenFillAmount[]", A::Plain},
    {"TweenColor", "TweenColor", A::Plain},
    {"TweenColor[]", "TweenColor[]", A::Plain},
    {"TweenScrollBar", "TweenScrollBar", A::Plain},
    {"TweenScrollBar[]", "TweenScrollBar[]", A::Plain},
    {"SpringPosition", "SpringPosition", A::Plain},
    {"UIAtlas", "UIAtlas", A::Plain},
    {"UIAtlas.Coordinates", "UIAtlas+Coordinates", A::Plain},
    {"UIInput", "UIInput", A::Plain},
    {"UIGrid", "UIGrid", A::Plain},
    {"UISlider", "UISlider", A::Plain},
    {"UIDraggablePanel", "UIDraggablePanel", A::Plain},
    {"UIButtonMessage", "UIButtonMessage", A::Plain},
    {"UIButtonMessageEx", "UIButtonMessageEx", A::Plain},
    {"WidgetTools", "WidgetTools", A::Plain},
    {"SpringPanel", "SpringPanel", A::Plain},
    {"UIScrollBar", "UIScrollBar", A::Plain},
    {"TweenOrthoSize", "TweenOrthoSize", A::Plain},
    {"TweenNumberSprite", "TweenNumberSprite", A::Plain},
    {"TweenNumberSprite[]", "TweenNumberSprite[]", A::Plain},
    {"UISavedOption", "UISavedOption", A::Plain},
    {"UIButtonScale", "UIButtonScale", A::Plain},
    {"UIButtonSound", "UIButtonSound", A::Plain},
    {"UIButtonTween", "UIButtonTween", A::Plain},
    {"UICenterOnChild", "UICenterOnChild", A::Plain},
    {"UIDragCamera", "UIDragCamera", A::Plain},
    {"UIDraggableCamera", "UIDraggableCamera", A::Plain},
    {"UIDragObject", "UIDragObject", A::Plain},
    {"UIDragPanelContents", "UIDragPanelContents", A::Plain},
    {"UIForwardEvents", "UIForwardEvents", A::Plain},
    {"UIImageButton", "UIImageButton", A::Plain},
    {"UIInputValidator", "UIInputValidator", A::Plain},
    {"UIPanelAlpha", "UIPanelAlpha", A::Plain},
    {"UIPopupList", "UIPopupList", A::Plain},
    {"UISliderColors", "UISliderColors", A::Plain},
    {"UISoundVolume", "UISoundVolume", A::Plain},
    {"UITable", "UITable", A::Plain},
    {"UIButtonActivate", "UIButtonActivate", A::Plain},
    {"UIButtonColor", "UIButtonColor", A::Plain},
    {"UIButtonKeyBinding", "UIButtonKeyBinding", A::Plain},
    {"UIButtonKeys", "UIButtonKeys", A::Plain},
    {"UIButtonPlayAnimation", "UIButtonPlayAnimation", A::Plain},
    {"UIButtonPressColor", "UIButtonPressColor", A::Plain},
    {"UIButtonRotation", "UIButtonRotation", A::Plain},
    {"ActiveAnimation", "ActiveAnimation", A::Plain},
    {"AnimationOrTween.Trigger", "AnimationOrTween.Trigger", A::Plain},
    {"AnimationOrTween.Trigger", "AnimationOrTween.Trigger", A::Plain},
    {"AnimationOrTween.Direction", "AnimationOrTween.Direction", A::Plain},
    {"AnimationOrTween.EnableCondition", "AnimationOrTween.EnableCondition", A::Plain},
    {"AnimationOrTween.DisableCondition", "AnimationOrTween.DisableCondition", A::Plain},
    {"BMFont", "BMFont", A::Plain},
    {"BMGlyph", "BMGlyph", A::Plain},
    {"BMSymbol", "BMSymbol", A::Plain},
    {"ByteReader", "ByteReader", A::Plain},
    {"Localization", "Localization", A::Plain},
    {"WidgetDebug", "WidgetDebug", A::Plain},
    {"WidgetMath", "WidgetMath", A::Plain},
    {"UIGeometry", "UIGeometry", A::Plain},
    {"UIWidget.Pivot", "UIWidget+Pivot", A::Plain},
    {"AnimatedAlpha", "AnimatedAlpha", A::Plain},
    {"AnimatedColor", "AnimatedColor", A::Plain},
    {"UIAnchor", "UIAnchor", A::Plain},
    {"UIAnchor.Side", "UIAnchor+Side", A::Plain},
    {"UICamera", "UICamera", A::Plain},
    {"UICamera.ClickNotification", "UICamera+ClickNotification", A::Plain},
    {"UICamera.MouseOrTouch", "UICamera+MouseOrTouch", A::Plain},
    {"UIFont", "UIFont", A::Plain},
    {"UIFont.Alignment", "UIFont+Alignment", A::Plain},
    {"UIFont.SymbolStyle", "UIFont+SymbolStyle", A::Plain},
    {"UIInput.KeyboardType", "UIInput+KeyboardType", A::Plain},
    {"UIInputSaved", "UIInputSaved", A::Plain},
    {"UILabel.Effect", "UILabel+Effect", A::Plain},
    {"UILabel.Pivot", "UIWidget+Pivot", A::Plain},
    {"UILocalize", "UILocalize", A::Plain},
    {"UIOrthoCamera", "UIOrthoCamera", A::Plain},
    {"UIPanel.DebugInfo", "UIPanel+DebugInfo", A::Plain},
    {"UIRoot", "UIRoot", A::Plain},
    {"UIRoot.Scaling", "UIRoot+Scaling", A::Plain},
    {"UISprite.Type", "UISprite+Type", A::Plain},
    {"UISprite.FillDirection", "UISprite+FillDirection", A::Plain},
    {"UISpriteAnimation", "UISpriteAnimation", A::Plain},
    {"UIStretch", "UIStretch", A::Plain},
    {"UITextList", "UITextList", A::Plain},
    {"UITextList.Style", "UITextList+Style", A::Plain},
    {"UITooltip", "UITooltip", A::Plain},
    {"UIViewport", "UIViewport", A::Plain},
    {"UISprite[]", "UISprite[]", A::Plain},
    {"UIWidget[]", "UIWidget[]", A::Plain},
    {"UISpriteAnimationIgnoreTime", "UISpriteAnimationIgnoreTime", A::Plain},
    {"TrackEntry", "Karth.TrackEntry", A::Plain},
    {"Karth.AnimationState", "Karth.AnimationState", A::Plain},
    {"AtlasAsset", "AtlasAsset", A::Plain},
    {"BoneFollower", "BoneFollower", A::Plain},
    {"BoneFollower[]", "BoneFollower[]", A::Plain},
    {"SkeletonUtility", "SkeletonUtility", A::Plain},
    {"SkeletonUtilityBone", "SkeletonUtilityBone", A::Plain},
    {"SkeletonRenderer", "SkeletonRenderer", A::Plain},
    {"SkeletonAnimation", "SkeletonAnimation", A::Plain},
    {"SkeletonAnimation[]", "SkeletonAnimation[]", A::Plain},
    {"SkeletonAnimationColor", "SkeletonAnimationColor", A::Plain},
    {"Karth.Animation", "Karth.Animation", A::Plain},
    {"Karth.AnimationStateData", "Karth.AnimationStateData", A::Plain},
    {"Karth.AttachmentType", "Karth.AttachmentType", A::Plain},
    {"Karth.Event", "Karth.Event", A::Plain},
    {"Karth.EventData", "Karth.EventData", A::Plain},
    {"Karth.EventData", "Karth.EventData", A::Plain},
    {"Karth.Bone", "Karth.Bone", A::Plain},
    {"Karth.Format", "Karth.Format", A::Plain},
    {"Karth.Skeleton", "Karth.Skeleton", A::Plain},
    {"Karth.Slot", "Karth.Slot", A::Plain},
    {"Karth.SlotData", "Karth.SlotData", A::Plain},
    {"Karth.Skin", "Karth.Skin", A::Plain},
    {"Karth.SkeletonData", "Karth.SkeletonData", A::Plain},
    {"Vector2", "UnityEngine.Vector2", A::Plain},
    {"Vector3", "UnityEngine.Vector3", A::Plain},
    {"Vector4", "UnityEngine.Vector4", A::Plain},
    {"Renderer", "UnityEngine.Renderer", A::Plain},
    {"Time", "UnityEngine.Time", A::Plain},
    {"GameObject", "UnityEngine.GameObject", A::Plain},
    {"Component", "UnityEngine.Component", A::Plain},
    {"UnityEngine.Object", "UnityEngine.Object", A::Plain},
    {"Transform", "UnityEngine.Transform", A::Plain},
    {"Behaviour", "UnityEngine.Behaviour", A::Plain},
    {"AudioSource", "UnityEngine.AudioSource", A::Plain},
    {"TextAsset", "UnityEngine.TextAsset", A::Plain},
    {"TextAsset[]", "UnityEngine.TextAsset[]", A::Plain},
    {"ScreenOrientation", "UnityEngine.ScreenOrientation", A::Plain},
    {"TouchPhase", "UnityEngine.TouchPhase", A::Plain},
    {"MeshRenderer", "UnityEngine.MeshRenderer", A::Plain},
    {"Vector2[]", "UnityEngine.Vector2[]", A::Plain},
    {"Vector3[]", "UnityEngine.Vector3[]", A::Plain},
    {"AudioSource[]", "UnityEngine.AudioSource[]", A::Plain},
    {"RenderTexture", "UnityEngine.RenderTexture", A::Plain},
    {"Event", "UnityEngine.Event", A::Plain},
    {"EventType", "UnityEngine.EventType", A::Plain},
    {"WWWForm", "UnityEngine.WWWForm", A::Plain},
    {"Touch", "UnityEngine.Touch", A::Plain},
    {"Sprite", "UnityEngine.Sprite", A::Plain},
    {"Shader", "UnityEngine.Shader", A::Plain},
    {"Debug", "UnityEngine.Debug", A::Plain},
    {"AudioClip", "UnityEngine.AudioClip", A::Plain},
    {"AudioListener", "UnityEngine.AudioListener", A::Plain},
    {"AsyncOperation", "UnityEngine.AsyncOperation", A::Plain},
    {"Application", "UnityEngine.Application", A::Plain},
    {"RuntimePlatform", "UnityEngine.RuntimePlatform", A::Plain},
    {"SystemLanguage", "UnityEngine.SystemLanguage", A::Plain},
    {"NetworkReachability", "UnityEngine.NetworkReachability", A::Plain},
    {"SystemInfo", "UnityEngine.SystemInfo", A::Plain},
    {"Quaternion", "UnityEngine.Quaternion", A::Plain},
    {"MonoBehaviour", "UnityEngine.MonoBehaviour", A::Plain},
    {"WaitForSeconds", "UnityEngine.WaitForSeconds", A::Plain},
    {"Rect", "UnityEngine.Rect", A::Plain},
    {"Color", "UnityEngine.Color", A::Plain},
    {"Color[]", "UnityEngine.Color[]", A::Plain},
    {"Screen", "UnityEngine.Screen", A::Plain},
    {"Camera", "UnityEngine.Camera", A::Plain},
    {"PlayerPrefs", "UnityEngine.PlayerPrefs", A::Plain},
    {"Material", "UnityEngine.Material", A::Plain},
    {"Material[]", "UnityEngine.Material[]", A::Plain},
    {"Matrix4x4", "UnityEngine.Matrix4x4", A::Plain},
    {"Caching", "UnityEngine.Caching", A::Plain},
    {"Texture2D", "UnityEngine.Texture2D", A::Plain},
    {"Texture3D", "UnityEngine.Texture3D", A::Plain},
    {"Texture", "UnityEngine.Texture", A::Plain},
    {"TextureFormat", "UnityEngine.TextureFormat", A::Plain},
    {"TextureWrapMode", "UnityEngine.TextureWrapMode", A::Plain},
    {"Resources", "UnityEngine.Resources", A::Plain},
    {"PushPlugin", "PushPlugin", A::Plain},
    {"Input", "UnityEngine.Input", A::Plain},
    {"Animation", "UnityEngine.Animation", A::Plain},
    {"AnimationClip", "UnityEngine.AnimationClip", A::Plain},
    {"PrimitiveType", "UnityEngine.PrimitiveType", A::Plain},
    {"UIEventListener.VoidDelegate", "UIEventListener+VoidDelegate", A::DeleAction1},
    {"Mathf", "UnityEngine.Mathf", A::Plain},
    {"Mesh", "UnityEngine.Mesh", A::Plain},
    {"Transform[]", "UnityEngine.Transform[]", A::Plain},
    {"AssetBundle", "UnityEngine.AssetBundle", A::Plain},
    {"BoxCollider", "UnityEngine.BoxCollider", A::Plain},
    {"BoxCollider[]", "UnityEngine.BoxCollider[]", A::Plain},
    {"ParticleSystem", "UnityEngine.ParticleSystem", A::Plain},
    {"ParticleSystem[]", "UnityEngine.ParticleSystem[]", A::Plain},
    {"ParticleSystemRenderer", "UnityEngine.ParticleSystemRenderer", A::Plain},
    {"Ray", "UnityEngine.Ray", A::Plain},
    {"Ray2D", "UnityEngine.Ray2D", A::Plain},
    {"RaycastHit", "UnityEngine.RaycastHit", A::Plain},
    {"RaycastHit2D", "UnityEngine.RaycastHit2D", A::Plain},
    {"Rigidbody", "UnityEngine.Rigidbody", A::Plain},
    {"Rigidbody[]", "UnityEngine.Rigidbody[]", A::Plain},
    {"Rigidbody2D", "UnityEngine.Rigidbody2D", A::Plain},
    {"Rigidbody2D[]", "UnityEngine.Rigidbody2D[]", A::Plain},
    {"Collision", "UnityEngine.Collision", A::Plain},
    {"Collision[]", "UnityEngine.Collision[]", A::Plain},
    {"Collision2D", "UnityEngine.Collision2D", A::Plain},
    {"Collision2D[]", "UnityEngine.Collision2D[]", A::Plain},
    {"ForceMode2D", "UnityEngine.ForceMode2D", A::Plain},
    {"Thread", "System.Threading.Thread", A::Plain},
    {"ArrayList", "System.Collections.ArrayList", A::Plain},
    {"Hashtable", "System.Collections.Hashtable", A::Plain},
    {"object", "System.Object", A::Plain},
    {"char", "System.Char", A::Plain},
    {"Buffer", "System.Buffer", A::Plain},
    {"FileStream", "System.IO.FileStream", A::Plain},
    {"FileMode", "System.IO.FileMode", A::Plain},
    {"FileAccess", "System.IO.FileAccess", A::Plain},
    {"DayOfWeek", "System.DayOfWeek", A::Plain},
    {"String", "System.String", A::Plain},
    {"string", "System.String", A::Plain},
    {"bool", "System.Boolean", A::Plain},
    {"UInt16", "System.UInt16", A::Plain},
    {"DateTime", "System.DateTime", A::Plain},
    {"IEnumerator", "System.Collections.IEnumerator", A::Plain},
    {"JsonCodec", "JsonCodec", A::Plain},
    {"Math", "System.Math", A::Plain},
    {"Convert", "System.Convert", A::Plain},
    {"List", "System.Collections.Generic.List`1", A::Plain},
    {"Dictionary", "System.Collections.Generic.Dictionary`2", A::Plain},
    {"System.Collections.Generic.KeyValuePair<string,Hashtable>", "KeyValuePair<string,System.Collections.Hashtable>", A::Plain},
    {"System.Collections.Generic.KeyValuePair<int,int>", "KeyValuePair<int,int>", A::Plain},
    {"Dictionary<int,GameObject>", "Dictionary<int,UnityEngine.GameObject>", A::Plain},
    {"Dictionary<string,Hashtable>", "Dictionary<string,System.Collections.Hashtable>", A::Plain},
    {"Dictionary<string,string>", "Dictionary<string,string>", A::Plain},
    {"int [,]", "int[,]", A::Plain},
    {"int[]", "int[]", A::Plain},
    {"string[]", "string[]", A::Plain},
    {"object[]", "object[]", A::Plain},
    {"List<Vector2>", "List<UnityEngine.Vector2>", A::Plain},
    {"List<Vector3>", "List<UnityEngine.Vector3>", A::Plain},
    {"List<Vector3>", "List<UnityEngine.Vector3>", A::Plain},
    {"byte[]", "byte[]", A::Plain},
    {"char[]", "char[]", A::Plain},
    {"List<int>", "List<int>", A::Plain},
    {"float[]", "float[]", A::Plain},
    {"float [,]", "float[,]", A::Plain},
    {"List<GameObject>", "List<UnityEngine.GameObject>", A::Plain},
    {"List<String>", "List<string>", A::Plain},
    {"List<UInt16>", "List<UInt16>", A::Plain},
    {"List<string>", "List<string>", A::Plain},
    {"List<float>", "List<float>", A::Plain},
    {"List<bool>", "List<bool>", A::Plain},
    {"List<Transform>", "List<UnityEngine.Transform>", A::Plain},
    {"Dictionary<int,bool>", "Dictionary<int,bool>", A::Plain},
    {"Dictionary<int,int>", "Dictionary<int,int>", A::Plain},
    {"Dictionary<int,float>", "Dictionary<int,float>", A::Plain},
    {"Dictionary<int,List<int>>", "Dictionary<int,List<int>>", A::Plain},
    {"SortedDictionary<int,int>", "SortedDictionary<int,int>", A::Plain},
    {"SortedDictionary<int,bool>", "SortedDictionary<int,bool>", A::Plain},
    {"SortedDictionary<int,float>", "SortedDictionary<int,float>", A::Plain},
    {"SortedDictionary<int,List<int>>", "SortedDictionary<int,List<int>>", A::Plain},
    {"Queue<TextAsset>", "Queue<UnityEngine.TextAsset>", A::Plain},
    {"Karth.AnimationState.StartEndDelegate", "Karth.AnimationState+StartEndDelegate", A::DeleAction1},
    {"UITweener.OnFinished", "UITweener+OnFinished", A::DeleAction1},
    {"UIInput.OnSubmit", "UIInput+OnSubmit", A::DeleAction1},
    {"UIPanel.OnChangeDelegate", "UIPanel+OnChangeDelegate", A::DeleAction0},
    {"MessageBox2.OnConfirm", "MessageBox2+OnConfirm", A::DeleAction0},
    {"MessageBox2.OnCancel", "MessageBox2+OnCancel", A::DeleAction0},
    {"MessageBox.OnPopupConfirm", "MessageBox+OnPopupConfirm", A::DeleAction0},
    {"DynScirptBehaviour.OnEvenInt", "DynScirptBehaviour+OnEvenInt", A::DeleAction1},
    {"DynScirptBehaviour.OnEvenFloat", "DynScirptBehaviour+OnEvenFloat", A::DeleAction1},
    {"DynScirptBehaviour.OnEvenBool", "DynScirptBehaviour+OnEvenBool", A::DeleAction1},
    {"DynScirptBehaviour.OnEvenString", "DynScirptBehaviour+OnEvenString", A::DeleAction1},
    {"DynScirptBehaviour.OnEvenIntList", "DynScirptBehaviour+OnEvenIntList", A::DeleAction1},
    {"DynScirptBehaviour.OnEvenStringList", "DynScirptBehaviour+OnEvenStringList", A::DeleAction1},
    {"DynScirptBehaviour.OnEvenIntMap", "DynScirptBehaviour+OnEvenIntMap", A::DeleAction1},
    {"DynScirptBehaviour.OnEvenStringMap", "DynScirptBehaviour+OnEvenStringMap", A::DeleAction1},
    {"DynScirptBehaviour.OnEvenVoid", "DynScirptBehaviour+OnEvenVoid", A::DeleAction0},
    {"DynScirptBehaviour.OnEvenDynObject", "DynScirptBehaviour+OnEvenDynObject", A::DeleAction1},
};
constexpr std::size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);
static_assert(kRowCount == 413);

// Resolved types, kept once found (a row unresolved now may resolve after a later binding).
std::array<std::atomic<const HostType*>, kRowCount> gResolved{};

const HostType* CoreAlias(std::string_view n) {
    const CoreTypeSet& c = CoreTypes();
    struct Alias {
        std::string_view name;
        const HostType* type;
    };
    const Alias aliases[] = {
        {"int", c.Int32},   {"uint", c.UInt32},   {"float", c.Single}, {"double", c.Double}, {"string", c.String},
        {"bool", c.Boolean}, {"byte", c.Byte},    {"char", c.Char},    {"object", c.Object}, {"short", c.Int16},
        {"long", c.Int64},  {"ushort", c.UInt16}, {"UInt16", c.UInt16}, {"String", c.String},
    };
    for (const Alias& a : aliases)
        if (a.name == n) return a.type;
    return nullptr;
}

const char* GenericName(std::string_view n, std::size_t arity) {
    if (arity == 1 && n == "List") return "System.Collections.Generic.List`1";
    if (arity == 1 && n == "IList") return "System.Collections.Generic.IList`1";
    if (arity == 1 && n == "Queue") return "System.Collections.Generic.Queue`1";
    if (arity == 2 && n == "Dictionary") return "System.Collections.Generic.Dictionary`2";
    if (arity == 2 && n == "SortedDictionary") return "System.Collections.Generic.SortedDictionary`2";
    if (arity == 2 && n == "KeyValuePair") return "System.Collections.Generic.KeyValuePair`2";
    return nullptr;
}

// name [<args>] {[,*]}; null on anything unbound or malformed. `depth` bounds nesting.
const HostType* Parse(std::string_view s, std::size_t& pos, int depth) {
    if (depth > 8) return nullptr;
    std::size_t start = pos;
    while (pos < s.size() && s[pos] != '<' && s[pos] != '>' && s[pos] != ',' && s[pos] != '[') ++pos;
    std::string_view name = s.substr(start, pos - start);
    if (name.empty()) return nullptr;
    const HostType* t = nullptr;
    if (pos < s.size() && s[pos] == '<') {
        ++pos;
        std::vector<const HostType*> args;
        for (;;) {
            const HostType* a = Parse(s, pos, depth + 1);
            if (!a) return nullptr;
            args.push_back(a);
            if (pos < s.size() && s[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < s.size() && s[pos] == '>') {
                ++pos;
                break;
            }
            return nullptr;
        }
        const char* def = GenericName(name, args.size());
        const HostType* open = def ? HostType::Find(String(def)) : nullptr;
        if (!open) return nullptr;
        try {
            t = open->MakeGenericType(std::span<const HostType* const>(args.data(), args.size()));
        } catch (const Exception&) {
            return nullptr;
        }
    } else {
        t = CoreAlias(name);
        if (!t) t = HostType::Find(String::FromUtf8(name));
    }
    while (t && pos < s.size() && s[pos] == '[') {
        int32_t rank = 1;
        ++pos;
        while (pos < s.size() && s[pos] == ',') {
            ++rank;
            ++pos;
        }
        if (pos >= s.size() || s[pos] != ']') return nullptr;
        ++pos;
        t = t->MakeArrayType(rank);
    }
    return t;
}

Ref<RegHelper_Type> MakeAdapter(const ScriptTypeRow& row, const HostType* t) {
    const String keyword(row.keyword);
    if (row.adapter == A::Plain) return RegHelper_Type::MakeType(t, keyword);
    VKS_DeleShapeInfo shape = RegHelper_Type::DelegateShapeOf(t);
    const VKS_DeleShape want = row.adapter == A::DeleAction0 ? VKS_DeleShape::Action0 : VKS_DeleShape::Action1;
    if (shape.shape != want) return {};   // a delegate of another signature is no match
    return MakeDelegateAdapter(shape, t, keyword);
}

}  // namespace

std::span<const ScriptTypeRow> ScriptTypeRows() { return std::span<const ScriptTypeRow>(kRows, kRowCount); }

String ScriptRowKeyword(const ScriptTypeRow& row) { return String(row.keyword).Replace(String(" "), String()); }

const HostType* ResolveScriptRowType(const char* hostType) {
    if (!hostType) return nullptr;
    std::string_view s(hostType);
    std::size_t pos = 0;
    const HostType* t = Parse(s, pos, 0);
    return pos == s.size() ? t : nullptr;
}

namespace {
const HostType* RowType(std::size_t i) {
    if (const HostType* t = gResolved[i].load(std::memory_order_acquire)) return t;
    const HostType* t = ResolveScriptRowType(kRows[i].hostType);
    if (t && kRows[i].adapter != A::Plain && RegHelper_Type::DelegateShapeOf(t).shape !=
                                                 (kRows[i].adapter == A::DeleAction0 ? VKS_DeleShape::Action0
                                                                                     : VKS_DeleShape::Action1))
        t = nullptr;
    if (t) gResolved[i].store(t, std::memory_order_release);
    return t;
}
}  // namespace

int RegisterScriptTypeTable(VKS_Environment& env) {
    // The core types the plain adapters of text, char, bool and UInt16 replace: they answer
    // where the adapter fails and the core type gives the platform's result.
    const CoreTypeSet& c = CoreTypes();
    const HostType* fallbackTypes[] = {c.String, c.Char, c.Boolean, c.UInt16};
    Ref<IVKS_Type> cores[4];
    for (int k = 0; k < 4; ++k) cores[k] = Ref<IVKS_Type>(env.GetType(VKType::From(fallbackTypes[k])));
    int n = 0;
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const HostType* t = RowType(i);
        if (!t) continue;
        Ref<RegHelper_Type> made;
        for (int k = 0; k < 4 && !made; ++k)
            if (t == fallbackTypes[k] && kRows[i].adapter == A::Plain && cores[k])
                made = MakeRef<RegHelper_TypeFallback>(t, String(kRows[i].keyword), cores[k]);
        if (!made) made = MakeAdapter(kRows[i], t);
        if (made) {
            env.RegType(made);
            ++n;
        }
    }
    return n;
}

std::vector<const ScriptTypeRow*> PendingScriptTypeRows() {
    std::vector<const ScriptTypeRow*> out;
    for (std::size_t i = 0; i < kRowCount; ++i)
        if (!RowType(i)) out.push_back(&kRows[i]);
    return out;
}

}  // namespace gs
