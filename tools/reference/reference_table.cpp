/*
 * Holds the fixed notes the reference is printed from, and the lookups over them. Classes gives
 * each class a group and a purpose. Properties gives a space-separated class list, a property-name
 * pattern, a meaning, an optional unit and an optional enumeration; each enumeration is a
 * constexpr wrapper around a value array from an engine header. FindPropertyNote pairs ListHas for
 * the class with NameMatches for the property, where '#' stands for digits and a leading '*' for
 * any prefix. A note listing specific classes is preferred, and a "*" note is the fallback. Every
 * table has static storage, so returned pointers stay valid for the whole run.
 */
#include "tools/reference/reference_table.h"

#include <cctype>
#include <cstring>

#include "app/application.h"
#include "audio/modulation_table.h"
#include "audio/voice.h"
#include "bitmaps/bitmap.h"
#include "bitmaps/bitmap_cells.h"
#include "bitmaps/bitmap_filters.h"
#include "bitmaps/bitmap_generators.h"
#include "expr/instructions.h"
#include "expr/variables.h"
#include "models/collision.h"
#include "models/collision_shape.h"
#include "models/model.h"
#include "models/model_commands.h"
#include "motion/animator.h"
#include "motion/steering.h"
#include "render/material.h"
#include "render/render_text.h"

namespace vanu {

namespace {

// ---- Enumerations -----------------------------------------------------------
// Each is declared beside the engine code that reads its property.

constexpr TEnumeration FramePacing{FramePacingValues};
// An enumeration reaches the reference only through a note that points at this wrapper.
// FindEnumeration returns the wrapper's address, and PrintValueNames and DefaultText read its
// Values.
constexpr TEnumeration ScreenMode{ScreenModeValues};
// Used by Application.AspectMode; the AspectRatio note refers to its `CustomRatio` value by name.
constexpr TEnumeration AspectMode{AspectModeValues};
// One note lists both DefineVariable and DefineArray, so both classes' ValueKind properties share
// these names.
constexpr TEnumeration ValueKind{ValueKindValues};
// The wrapper's name follows the DefineArray.Dimensions property, while its values come from
// ArrayDimensionsValues.
constexpr TEnumeration Dimensions{ArrayDimensionsValues};
constexpr TEnumeration SpawnMode{SpawnModeValues};
constexpr TEnumeration DrawOrder{DrawOrderValues};
// Named after Model.CollisionShape, which it serves, although the values array is
// CollisionStyleValues.
constexpr TEnumeration CollisionShape{CollisionStyleValues};
constexpr TEnumeration CollisionAction{CollisionActionValues};
constexpr TEnumeration Shading{ShadingValues};
// Material.Blend's default passes through FindEnumValue, so a default with a name here prints as
// that name plus its number.
constexpr TEnumeration Blend{BlendValues};
constexpr TEnumeration TexWrap{TexWrapValues};
constexpr TEnumeration TexCoords{TexCoordsValues};
// Serves RenderText.Align; the values come from TextAlignValues.
constexpr TEnumeration Align{TextAlignValues};
constexpr TEnumeration BitmapFilter{BitmapFilterValues};
constexpr TEnumeration PixelChannel{PixelChannelValues};
constexpr TEnumeration Transparency{TransparencyValues};
constexpr TEnumeration BlurKernel{BlurKernelValues};
constexpr TEnumeration BlurDirection{BlurDirectionValues};
constexpr TEnumeration CombineMode{CombineModeValues};
constexpr TEnumeration CellColoring{CellColoringValues};
constexpr TEnumeration PointPlacement{PointPlacementValues};
constexpr TEnumeration DistanceMetric{DistanceMetricValues};
// Each oscillator has its own wrapper and array, so Osc1Waveform and Osc2Waveform each list the
// values of their own array.
constexpr TEnumeration Osc1Waveform{Osc1WaveformValues};
constexpr TEnumeration Osc2Waveform{Osc2WaveformValues};
// One wrapper serves every LFO. The "*Lfo#Waveform" note matches any name ending in Lfo, digits
// and Waveform, in both Sound and AudioMixer.
constexpr TEnumeration LfoWaveform{LfoWaveformValues};
// All four modulation slots share it through the "Mod#Source" pattern. When their defaults agree,
// Rows folds the slots into one row, and PrintValueNames lists the values once under it.
constexpr TEnumeration ModSource{ModulationSourceValues};
constexpr TEnumeration ModDestination{ModulationTargetValues};
constexpr TEnumeration SampleFormat{SampleFormatValues};
// Serves AnimatorSimple.FromMode; the FromValue note refers to its `FixedStart` value.
constexpr TEnumeration FromMode{FromModeValues};
// Serves SteeringBehaviour.BehaviourKind; the Expression note refers to its `ExpressionForce`
// value.
constexpr TEnumeration BehaviourKind{BehaviourKindValues};
// ExpOpBinaryFloat and ExpOpBinaryInt share these names because a single note lists both classes.
constexpr TEnumeration Operation{ArithmeticValues};
// Serves ExpJump.Condition. The identifier has nothing to do with the "Condition" entry in
// Classes, which is only a string.
constexpr TEnumeration Condition{JumpConditionValues};
constexpr TEnumeration Conversion{ConversionValues};
// Serves ExpAccessLocal.Access, taking its values from LocalAccessValues.
constexpr TEnumeration Access{LocalAccessValues};

// ---- Classes ----------------------------------------------------------------

constexpr const char* AppGroup = "Application and states";
// PrintReference compares group strings by value, so classes share a section only when their text
// is equal. Each string is also printed as a heading and, through Anchor, becomes its link target.
constexpr const char* FlowGroup = "Commands and events";
constexpr const char* CodeGroup = "Code, variables and arrays";
constexpr const char* ModelGroup = "Models and collisions";
constexpr const char* MeshGroup = "Meshes";
constexpr const char* DrawGroup = "Materials and drawing";
constexpr const char* BitmapGroup = "Bitmaps";
// As a link target this heading becomes "sound-and-mixing".
constexpr const char* SoundGroup = "Sound and mixing";
constexpr const char* MotionGroup = "Animation and steering";
// These constants are declared in the order of their first use in Classes, which is the order the
// sections are printed in.
constexpr const char* InstructionGroup = "Code instructions";

// This order sets the printed order: each group appears where its first class does, and classes
// within a group keep table order. A registered class missing here is printed under "Other" and
// reported by UndocumentedNames. An entry for an unregistered class is never printed.
// FindClassNote compares the first field exactly, case included.
constexpr TClassNote Classes[] = {
    {"Application", AppGroup, "The root of every game: its window, camera, content and top-level command lists."},
    {"AppState", AppGroup, "A state of the whole game (title, playing, game over) with lists run while it is active."},
    {"SetAppState", AppGroup, "Command: makes an application state the active one."},
    {"LogicalGroup", FlowGroup, "Groups commands (or any components) under one entry; runs them in order."},
    {"Repeat", FlowGroup, "Command: runs its commands a number of times, or while code returns non-zero."},
    {"Condition", FlowGroup, "Command: runs one list or the other by what its code returns."},
    {"KeyPress", FlowGroup, "Command: runs its commands while one of its keys is down."},
    {"Timer", FlowGroup, "Command: runs its commands each time its interval elapses."},
    {"RefreshContent", FlowGroup, "Command: produces a bitmap or mesh again, after code changed what it is made from."},
    {"WebOpen", FlowGroup, "Command: fetches a web address into an array, or opens it in the browser."},
    {"Expression", CodeGroup, "Command: runs code written in the expression language."},
    {"DefineVariable", CodeGroup, "A named variable that code reads and writes."},
    {"DefineArray", CodeGroup, "An array of up to three dimensions of floats or integers, optionally stored with the project."},
    {"Library", CodeGroup, "Functions that every piece of code in the project may call."},
    {"Model", ModelGroup, "A moving object: template for spawned copies, with transform, velocity, collision shape and event lists."},
    {"ModelState", ModelGroup, "A state of a model with its own event lists."},
    {"SetModelState", ModelGroup, "Command: puts the model whose lists run into a state."},
    {"SpawnModel", ModelGroup, "Command: makes a model live, as a copy of a template or as the template itself."},
    {"RemoveModel", ModelGroup, "Command: removes the model whose lists run."},
    {"RemoveAllModels", ModelGroup, "Command: removes every live model, or those of one category."},
    {"DefineCollision", ModelGroup, "Command: declares that models of one category are tested against those of another."},
    {"Mesh", MeshGroup, "Geometry built by its producers at start-up, drawn by RenderMesh."},
    {"MeshBox", MeshGroup, "Producer: a cube or a plane, subdivided on request."},
    {"MeshSphere", MeshGroup, "Producer: a sphere of rings and slices."},
    {"MeshExpression", MeshGroup, "Producer: runs code once per vertex of the mesh so far to move, colour or texture it."},
    {"Material", DrawGroup, "How what follows is drawn: colour, lighting, blending, textures, font and shader."},
    {"MaterialTexture", DrawGroup, "One texture layer of a material: a bitmap or render target with its placement."},
    {"UseMaterial", DrawGroup, "Render command: makes a material current."},
    {"RenderMesh", DrawGroup, "Render command: draws a mesh."},
    {"RenderTransform", DrawGroup, "Render command: moves, turns and scales what is drawn after it."},
    {"RenderTransformGroup", DrawGroup, "Render command: draws its children under its own transform, then restores it."},
    {"RenderSprite", DrawGroup, "Render command: draws a unit square in the x-y plane of the current transform, textured by the current material."},
    {"RenderSetColor", DrawGroup, "Render command: sets the current colour."},
    {"Font", DrawGroup, "Characters for RenderText: cells of a bitmap, or the built-in font."},
    {"RenderText", DrawGroup, "Render command: draws text, a number or an array of character codes."},
    {"RenderParticles", DrawGroup, "Render command: a flat particle system that emits, moves, fades and draws particles."},
    {"Shader", DrawGroup, "A GLSL program used by the materials that name it."},
    {"ShaderVariable", DrawGroup, "A uniform variable of a shader, set from a constant or from a property."},
    {"RenderTarget", DrawGroup, "An off-screen picture to draw into and then use as a texture."},
    {"SetRenderTarget", DrawGroup, "Render command: sends the following drawing to a render target, or back to the window."},
    {"Bitmap", BitmapGroup, "A texture built by its producers at start-up."},
    {"BitmapRect", BitmapGroup, "Producer: fills a rectangle with a colour."},
    {"BitmapExpression", BitmapGroup, "Producer: runs code once per pixel to compute its colour."},
    {"BitmapPixels", BitmapGroup, "Producer: scatters random dots."},
    {"BitmapFromFile", BitmapGroup, "Producer: pixels stored in the project."},
    {"BitmapZoomRotate", BitmapGroup, "Filter: zooms, turns and scales the bitmap below it."},
    {"BitmapBlur", BitmapGroup, "Filter: blurs the bitmap below it."},
    {"BitmapCombine", BitmapGroup, "Filter: adds, subtracts or multiplies the two bitmaps below it."},
    {"BitmapCells", BitmapGroup, "Producer: cell patterns around random points (stone, scales, cracks)."},
    {"Sound", SoundGroup, "A synthesised (or sampled) sound: two oscillators, a filter, envelopes, LFOs and modulation."},
    {"PlaySound", SoundGroup, "Command: plays a sound at a note on a mixer channel."},
    {"AudioMixer", SoundGroup, "The mixer's settings: master volume, the 16 channels and the two global LFOs."},
    {"AnimatorGroup", MotionGroup, "Runs its animators together, or one after another."},
    {"AnimatorSimple", MotionGroup, "Moves one property from a value to another over time."},
    {"StartAnimator", MotionGroup, "Command: starts an animator."},
    {"SteeringController", MotionGroup, "Command: steers the model whose lists run by its behaviours."},
    {"SteeringBehaviour", MotionGroup, "One force of a steering controller: seek, flee, wander, separation and more."},
    {"ExpConstantFloat", InstructionGroup, "Pushes a float constant."},
    {"ExpConstantInt", InstructionGroup, "Pushes an integer constant."},
    {"ExpOpBinaryFloat", InstructionGroup, "Pops two floats and pushes the result of an arithmetic operation."},
    {"ExpOpBinaryInt", InstructionGroup, "Pops two integers and pushes the result of an arithmetic operation."},
    {"ExpPropValue4", InstructionGroup, "Pushes the value of a property."},
    {"ExpPropPtr", InstructionGroup, "Pushes the address of a property, for an assignment."},
    {"ExpJump", InstructionGroup, "Jumps, always or when a comparison holds."},
    {"ExpFuncCall", InstructionGroup, "Calls a built-in function."},
    {"ExpArrayRead", InstructionGroup, "Pops indices and pushes an array cell."},
    {"ExpArrayWrite", InstructionGroup, "Pops indices and pushes the address of an array cell."},
    {"ExpStackFrame", InstructionGroup, "Opens a frame of local cells."},
    {"ExpAccessLocal", InstructionGroup, "Reads or writes a local cell."},
    {"ExpReturn", InstructionGroup, "Closes the frame and returns; ends every code list."},
    {"ExpConvert", InstructionGroup, "Converts the top cell between float and integer."},
    {"ExpAssign4", InstructionGroup, "Pops a value and an address and stores the value's 4 bytes."},
    {"ExpAssign1", InstructionGroup, "Pops a value and an address and stores the value's low byte."},
};

// ---- Properties -------------------------------------------------------------

constexpr const char* StateClasses = "AppState ModelState";

// Lookups scan from the top. The first entry whose class list and pattern both match, among
// entries not listing "*", is returned, so an earlier specific match shadows a later one. A '#' in
// the pattern lets Rows fold numbered properties into one row, and in the meaning it is replaced
// by the name's number. Stored properties matched by no entry are reported by UndocumentedNames.
constexpr TPropertyNote Properties[] = {
    {"*", "RefId", "the component's number in the block, for references; the tools assign it"},
    {"LogicalGroup", "Commands", "the grouped components"},
    {"Bitmap Mesh", "Producers", "the producers that build this content, run in order at start-up"},
    {StateClasses, "OnEnter", "run when the state becomes active"},
    {StateClasses, "OnUpdate", "run every frame while the state is active"},
    {StateClasses, "OnExit", "run when another state replaces this one"},
    {StateClasses, "OnRender", "render commands, drawn with their owner while the state is active"},
    {StateClasses, "Members", "components that belong to the state (variables, materials); not run"},
    {"Application", "OnBegin", "commands run once, after the content is built and before the first frame"},
    {"Application", "States", "the application states; `SetAppState` makes one active"},
    {"Application", "OnUpdate", "commands run every frame"},
    {"Application", "OnRender", "render commands, drawn in every render pass"},
    {"Application", "OnPassStart", "commands run at the start of every render pass, before the projection is set"},
    {"Application", "Content", "shared content (bitmaps, meshes, materials, sounds, fonts, model templates)"},
    {"Application", "Caption", "the window title"},
    {"Application", "DeltaTime", "time since the previous frame, as the clock clamps it", "seconds"},
    {"Application", "Time", "time since start-up, taken at the start of the frame", "seconds"},
    {"Application", "FramesPerSecond", "the measured frame rate", "frames per second"},
    {"Application", "PassIndex", "the render pass being drawn", "0 to `PassCount` − 1"},
    {"Application", "OtherCategory", "the other model's category while a collision list runs"},
    {"Application", "MousePosition", "the pointer over the viewport, y upward; z stays 0", "−1 to 1"},
    {"Application", "NoClear", "when not 0 the frame is not cleared; code sets it"},
    {"Application", "PassCount", "how many times the scene is drawn per frame"},
    {"Application", "ClearColor", "colour the frame is cleared to; its alpha is not used"},
    {"Application", "Fullscreen", "run full screen: the display mode changes to the window's size"},
    {"Application", "FramePacing", "how frames are paced", "", &FramePacing},
    {"Application", "PacedRate", "frame rate for `FixedRate` pacing", "frames per second"},
    {"Application", "ScreenModeIndex", "window size, unless `WindowWidth` and `WindowHeight` are given", "",
     &ScreenMode},
    {"Application", "AskDisplayOptions", "show the start-up options dialog"},
    {"Application", "WindowWidth", "window width; used with `WindowHeight` when both are above 0", "pixels"},
    {"Application", "WindowHeight", "window height", "pixels"},
    {"Application", "CameraPosition", "camera position", "world units"},
    {"Application", "CameraRotation",
     "camera turn: positive x looks down, y turns right, z rolls clockwise; rolled by z first, then turned by y "
     "and tilted by x, each about the camera's own axes (see Directions and orders)",
     "turns"},
    {"Application", "LightPosition", "direction towards the scene's one directional light"},
    {"Application", "AspectMode", "shape of the viewport inside the window", "", &AspectMode},
    {"Application", "AspectRatio", "width / height for `CustomRatio`"},
    {"Application", "FOV", "vertical field of view", "degrees"},
    {"Application", "ClipNear", "near clipping distance", "world units"},
    {"Application", "ClipFar", "far clipping distance", "world units"},
    {"Application", "CursorVisible", "keep the mouse cursor shown over the window"},
    {"Application", "EscapeQuits", "releasing Escape ends the game"},
    {"AppState", "ModelsActive", "the live models are updated while this state is active"},
    {"AppState", "CollisionsActive", "the collision checks run while this state is active"},
    {"SetAppState", "State", "the application state to activate"},
    {"Expression", "Code", "the statements to run"},
    {"Library", "Code", "the functions, callable from all code of the project"},
    {"DefineVariable DefineArray", "ValueKind", "the type of the value; code uses it, the player keeps it", "",
     &ValueKind},
    {"DefineVariable", "Value", "the value of a float variable"},
    {"DefineVariable", "IntValue", "the value of an integer variable"},
    {"DefineArray", "Dimensions", "how many indices a cell has", "", &Dimensions},
    {"DefineArray", "Extent1", "size of the first dimension", "cells"},
    {"DefineArray", "Extent2", "size of the second dimension (0 with one dimension)", "cells"},
    {"DefineArray", "Extent3", "size of the third dimension (0 with one or two)", "cells"},
    {"DefineArray", "Persistent", "the cells are stored with the project and start with `StoredValues`"},
    {"DefineArray", "StoredValues", "the stored cells: 4 bytes per cell, little-endian, in cell order"},
    {"Repeat", "Count", "number of passes when `WhileCode` is empty"},
    {"Repeat", "OnPass", "the commands run on each pass"},
    {"Repeat", "WhileCode", "when given, the loop runs while this code returns non-zero"},
    {"Repeat", "PassNumber", "the current pass from 0; after the loop, the number of passes made"},
    {"Condition", "Expression", "code that returns the condition"},
    {"Condition", "ThenCommands", "run when the condition is not 0"},
    {"Condition", "ElseCommands", "run when the condition is 0"},
    {"KeyPress", "Keys", "the keys watched, one character each (upper-case letters, digits)"},
    {"KeyPress", "SingleKey", "one key by its code, used when `Keys` is empty", "key code"},
    {"KeyPress", "RefireDelay", "time after a firing before the next may fire", "seconds"},
    {"KeyPress", "OnKeyDown", "run while a watched key is down"},
    {"KeyPress", "FiredKeyIndex", "position in `Keys` of the key that fired last, from 0"},
    {"Timer", "OnElapsed", "run each time the interval elapses"},
    {"Timer", "Interval", "time between firings; 0 disables the timer", "seconds"},
    {"Timer", "Repeats", "−1 fires for ever; n ≥ 0 fires n + 1 times"},
    {"RefreshContent", "Component", "the bitmap or mesh to produce again"},
    {"WebOpen", "Url", "the start of the web address (http or https)"},
    {"WebOpen", "ResponseArray", "an array that receives the response, one byte per cell"},
    {"WebOpen", "QueryArray", "an array whose cells, one character each, are appended to `Url`"},
    {"WebOpen", "OpenInBrowser", "open the address in the default browser instead of fetching it"},
    {"WebOpen", "OnResponse", "commands run after a response has been read"},
    {"Mesh", "Tag", "an integer for code; the player does not use it"},
    {"MeshBox MeshSphere MeshExpression", "Scale", "scale applied to the finished geometry"},
    {"MeshBox", "SegmentsX", "extra subdivisions along x: each face is `SegmentsX` + 1 cells across"},
    {"MeshBox", "SegmentsY", "extra subdivisions along y: each face is `SegmentsY` + 1 cells up"},
    {"MeshBox", "PlaneOnly", "a single plane instead of a cube"},
    {"MeshSphere", "AxisPoints", "points along the axis, poles included: `AxisPoints` − 2 rings"},
    {"MeshSphere", "Slices", "vertices around each ring"},
    {"MeshExpression", "Expression", "code run once per vertex"},
    {"MeshExpression", "RecomputeNormals", "recompute the normals after the code has run"},
    {"MeshExpression", "UseVertexColors", "give the mesh vertex colours, taken from `C`"},
    {"MeshExpression", "UseTexCoords", "give the mesh texture coordinates, taken from `TexCoord`"},
    {"MeshExpression", "V", "position of the current vertex, read and written by the code"},
    {"MeshExpression", "N", "normal of the current vertex, read and written by the code"},
    {"MeshExpression", "C", "colour of the current vertex, written by the code"},
    {"MeshExpression", "TexCoord", "texture coordinate of the current vertex in x (u) and y (v); leave z alone"},
    {"Model", "Members", "components owned by the model (variables, materials), copied with it"},
    {"Model", "States", "the model's states"},
    {"Model", "OnRender", "render commands, drawn with the model's transform"},
    {"Model", "OnUpdate", "run every frame while the model is live"},
    {"Model", "OnSpawn", "run when the model is spawned"},
    {"Model", "OnRemove", "run when the model is removed"},
    {"Model", "OnCollision", "run when the model collides; `OtherCategory` names the other's category"},
    {"Model", "Position", "position", "world units"},
    {"Model", "Rotation",
     "turn: positive x tips the top towards the camera, y turns the front right, z turns anticlockwise; a "
     "vertex turns about z, then y, then x (see Directions and orders)",
     "turns"},
    {"Model", "Velocity", "position change", "world units per second"},
    {"Model", "Scale", "scale factors, applied before `Rotation` and `Position`"},
    {"Model", "Spin", "rotation change", "turns per second"},
    {"Model", "Category", "selects the live list and the collision group", "0 to 255"},
    {"Model", "CollisionSize", "size of the collision shape (see `CollisionShape`)"},
    {"Model", "CollisionShift", "offset of the collision shape from `Position`"},
    {"Model", "CollisionShape", "shape of the collision test", "", &CollisionShape},
    {"Model", "DrawOrder", "when the model is drawn", "", &DrawOrder},
    {"Model", "RandomTrait", "a random value drawn when the model is created", "0 to 1"},
    {"ModelState", "OnCollision", "run, after the model's own `OnCollision`, when a model in this state collides"},
    {"SetModelState", "State", "the model state to enter"},
    {"SpawnModel", "Model", "the template model"},
    {"SpawnModel", "Position", "position of the spawned model", "world units"},
    {"SpawnModel", "Rotation", "rotation given to the spawned model when not zero", "turns"},
    {"SpawnModel", "Scale", "scale given to the spawned model when not (1, 1, 1)"},
    {"SpawnModel", "SpawnMode", "what goes live", "", &SpawnMode},
    {"SpawnModel", "RelativeToSpawner", "`Position` is relative to the model whose lists run"},
    {"SpawnModel", "SpawnAsChild", "the spawned model becomes a child of the model whose lists run"},
    {"RemoveAllModels", "OfCategoryOf", "a model whose `Category` selects the models removed; none removes all"},
    {"DefineCollision", "CategoryA", "category of the models tested"},
    {"DefineCollision", "CategoryB", "category of the models they are tested against"},
    {"DefineCollision", "Action", "what a collision does", "", &CollisionAction},
    {"Material", "Textures", "texture layers; layer i goes to texture unit i, as many as the driver has units"},
    {"Material", "LineWidth", "line width for wireframes", "pixels"},
    {"Material", "Shading", "how faces are shaded", "", &Shading},
    {"Material", "Color", "the current colour while the material is in use"},
    {"Material", "Light", "lighting on"},
    {"Material", "Blend", "how drawing mixes with what is already there", "", &Blend},
    {"Material", "DepthTest", "hide what lies behind; off: draw over everything and leave depth alone"},
    {"Material", "TwoSided", "draw back faces too"},
    {"Material", "Font", "the font RenderText uses while this material is current"},
    {"Material", "Shader", "the shader made current with the material"},
    {"MaterialTexture", "Bitmap", "the bitmap whose texture is bound"},
    {"MaterialTexture", "RenderTarget", "a render target whose picture is bound when `Bitmap` is none"},
    {"MaterialTexture", "TexScale", "texture scale; x and y are used"},
    {"MaterialTexture", "TexOffsetX", "texture offset along s"},
    {"MaterialTexture", "TexOffsetY", "texture offset along t"},
    {"MaterialTexture", "TexRotation", "texture rotation about the layer's centre", "turns"},
    {"MaterialTexture", "TexWrap", "what lies beyond the texture's edges", "", &TexWrap},
    {"MaterialTexture", "TexCoords", "where texture coordinates come from", "", &TexCoords},
    {"UseMaterial", "Material", "the material to apply"},
    {"RenderMesh", "Mesh", "the mesh to draw"},
    {"RenderTransform RenderTransformGroup", "Scale", "scale factors, applied first"},
    {"RenderTransform RenderTransformGroup", "Translate", "translation, applied last: neither turned nor scaled", "world units"},
    {"RenderTransform RenderTransformGroup", "Rotate",
     "turn after `Scale`, as a model's `Rotation`: positive x tips the top towards the camera, y turns the front "
     "right, z turns anticlockwise; about z, then y, then x",
     "turns"},
    {"RenderTransformGroup", "Children", "render commands drawn under the group's transform"},
    {"RenderSetColor", "Color", "the colour"},
    {"Font", "Bitmap", "bitmap holding the character cells; none selects the built-in font"},
    {"Font", "FirstCode", "character code of the first cell"},
    {"Font", "CellWidth", "cell width", "pixels"},
    {"Font", "CellHeight", "cell height", "pixels"},
    {"Font", "CellGap", "gap after each cell, across and down", "pixels"},
    {"RenderText", "Text", "the text; CR LF pairs separate lines"},
    {"RenderText", "NumberSource", "a number property (`Score.Value`, `Ship.Position.x`, or a variable's bare name `Score`) whose value is appended to `Text` as an integer"},
    {"RenderText", "ArraySource", "an array of character codes used as the text"},
    {"RenderText", "X", "horizontal position of the text"},
    {"RenderText", "Y", "vertical position of the text"},
    {"RenderText", "TextScale", "size; at 1 twenty characters span the screen width"},
    {"RenderText", "Align", "alignment of each line", "", &Align},
    {"RenderText", "PerCharCode", "code run before each character; it may change the `Glyph` values"},
    {"RenderText", "NumberFactor", "factor applied to the `NumberSource` value before printing"},
    {"RenderText", "InModelSpace", "draw in the current model space instead of on the screen"},
    {"RenderText", "HeightFactor", "extra vertical scale"},
    {"RenderText", "GlyphX", "horizontal position of the current character"},
    {"RenderText", "GlyphY", "vertical position of the current character"},
    {"RenderText", "GlyphIndex", "index of the current character, from 0"},
    {"RenderText", "GlyphRotation", "rotation of the current character", "radians"},
    {"RenderText", "GlyphScale", "scale of the current character"},
    {"RenderParticles", "EmissionRate", "particles emitted", "per second"},
    {"RenderParticles", "Angle", "base direction of motion; 0 is +y, positive turns towards +x", "radians"},
    {"RenderParticles", "AngleSpread", "the direction varies at random by up to this much either way", "radians"},
    {"RenderParticles", "ParticleWidth", "width of a particle"},
    {"RenderParticles", "ParticleHeight", "height of a particle"},
    {"RenderParticles", "Speed", "initial speed", "units per second"},
    {"RenderParticles", "SpeedSpread", "fraction of `Speed` by which the speed varies either way", "0 to 1"},
    {"RenderParticles", "EmitRadius", "radius of the disc particles start from"},
    {"RenderParticles", "Lifetime", "how long a particle lives", "seconds"},
    {"RenderParticles", "AlphaRate", "change of a particle's alpha (negative fades out)", "per second"},
    {"RenderParticles", "Duration", "time of emission after `Delay`; 0 emits for ever", "seconds"},
    {"RenderParticles", "Delay", "time before emission starts", "seconds"},
    {"RenderParticles", "OnEmit", "code run for every new particle; it may change `EmitColor` and `EmitAngle`"},
    {"RenderParticles", "Gravity", "acceleration; x and y are used", "units per second²"},
    {"RenderParticles", "MoveWithModel", "particles move with the model that draws them"},
    {"RenderParticles", "EmitColor", "colour of the particle being emitted"},
    {"RenderParticles", "EmitAngle", "direction of the particle being emitted", "radians"},
    {"Shader", "VertexSource", "GLSL source of the vertex shader; none means no vertex shader; at most 128 KiB"},
    {"Shader", "FragmentSource", "GLSL source of the fragment shader; none means no fragment shader; at most 128 KiB"},
    {"Shader", "Uniforms", "the shader's uniform variables"},
    {"Shader", "SetUniformsOnEachUse", "set the uniforms each time the shader is made current, not once per frame"},
    {"ShaderVariable", "UniformName", "the name of the `uniform float` in the GLSL source"},
    {"ShaderVariable", "Value", "the value, used while `ValueRef` is none"},
    {"ShaderVariable", "ValueRef", "a float property whose current value is used instead of `Value`"},
    {"RenderTarget", "WidthShift", "with `FixedWidth` 0: the viewport's width halved this many times"},
    {"RenderTarget", "HeightShift", "with `FixedHeight` 0: the viewport's height halved this many times"},
    {"RenderTarget", "FixedWidth", "width; 0 follows the viewport; at most 4096", "pixels"},
    {"RenderTarget", "FixedHeight", "height; 0 follows the viewport; at most 4096", "pixels"},
    {"RenderTarget", "ClearOnSelect", "clear colour and depth each time the target is selected"},
    {"RenderTarget", "ClearColor", "clear colour; alpha is cleared to 0"},
    {"SetRenderTarget", "RenderTarget", "the target to draw into; none returns to the window"},
    {"Bitmap", "Width", "width as a power of two: 16 × 2^`Width` pixels (2 gives 64)"},
    {"Bitmap", "Height", "height as a power of two: 16 × 2^`Height` pixels"},
    {"Bitmap", "Filter", "how the texture is sampled", "", &BitmapFilter},
    {"BitmapRect BitmapExpression", "IgnoreArgument", "start from a new bitmap instead of the one below"},
    {"BitmapRect", "Color", "fill colour; alpha is not used"},
    {"BitmapRect", "Rect", "corners (x1, y1, x2, y2)", "−1 to 1 across the bitmap"},
    {"BitmapExpression", "Expression", "code run once per pixel"},
    {"BitmapExpression", "X", "horizontal position of the current pixel, 0 at the left", "0 to 1 across"},
    {"BitmapExpression", "Y", "vertical position of the current pixel, 0 at the bottom", "0 to 1 up"},
    {"BitmapExpression", "Pixel", "colour of the current pixel, read and written by the code"},
    {"BitmapPixels", "Count", "dots per 4096 pixels of area, each of a random brightness from 0.2 to 1"},
    {"BitmapPixels", "Channel", "colour of the dots", "", &PixelChannel},
    {"BitmapPixels BitmapCells", "Seed", "start of the random sequence: the same seed gives the same picture"},
    {"BitmapFromFile", "Data", "raw pixels, rows bottom first: 3 bytes (RGB) or 4 (RGBA) per pixel"},
    {"BitmapFromFile", "Transparency", "where alpha comes from", "", &Transparency},
    {"BitmapFromFile", "DataHasAlpha", "`Data` holds four bytes per pixel instead of three"},
    {"BitmapZoomRotate", "Zoom", "0 shows the source once, positive zooms in, negative zooms out"},
    {"BitmapZoomRotate", "Rotation", "rotation", "turns"},
    {"BitmapZoomRotate", "ScaleX", "extra horizontal scale"},
    {"BitmapZoomRotate", "ScaleY", "extra vertical scale"},
    {"BitmapBlur", "Radius", "kernel half-width r: 2r + 1 weights", "pixels"},
    {"BitmapBlur", "Amount", "brightness: the weights sum to `Amount`"},
    {"BitmapBlur", "Kernel", "shape of the weights", "", &BlurKernel},
    {"BitmapBlur", "Direction", "which way to blur", "", &BlurDirection},
    {"BitmapCombine", "CombineMode", "how the two bitmaps combine", "", &CombineMode},
    {"BitmapCombine", "RgbOnly", "combine red, green and blue only; the lower bitmap keeps its alpha"},
    {"BitmapCells", "CellColoring", "how a pixel's colour follows from its distances to the points", "",
     &CellColoring},
    {"BitmapCells", "PointPlacement", "where the points lie", "", &PointPlacement},
    {"BitmapCells", "DistanceMetric", "how distance is measured", "", &DistanceMetric},
    {"BitmapCells", "BorderWidth", "width of the cell borders; 0 or less: no borders", "pixels"},
    {"BitmapCells", "PointCount", "number of points; at most 64 are used"},
    {"Sound", "Length", "note duration", "seconds"},
    {"Sound", "Volume", "volume", "0 to 1"},
    {"Sound", "NoteOffset", "added to the played note", "semitones"},
    {"Sound", "Osc1Waveform", "waveform of oscillator 1", "", &Osc1Waveform},
    {"Sound", "Osc1NoteOffset", "pitch offset of oscillator 1", "semitones"},
    {"Sound", "Osc1PulseWidth", "where the square wave switches", "−1 to 1"},
    {"Sound", "Osc2Enabled", "mix oscillator 2 in"},
    {"Sound", "Osc2Waveform", "waveform of oscillator 2", "", &Osc2Waveform},
    {"Sound", "Osc2NoteOffset", "pitch offset of oscillator 2", "semitones"},
    {"Sound", "Osc2Volume", "level of oscillator 2", "0 to 1"},
    {"Sound", "HardSync", "restart oscillator 2 whenever oscillator 1 wraps"},
    {"Sound", "FilterEnabled", "low-pass filter on"},
    {"Sound", "FilterCutoff", "filter cutoff", "0 to 0.99"},
    {"Sound", "FilterResonance", "filter resonance", "0 to 0.99"},
    {"Sound", "Pan", "position between the speakers", "0 left to 1 right"},
    {"Sound", "Mod#Active", "modulation slot # on (slots 1 to 4, applied in order)"},
    {"Sound", "Mod#Source", "what modulation slot # reads", "", &ModSource},
    {"Sound", "Mod#Destination", "what modulation slot # changes, by e = source × amount", "", &ModDestination},
    {"Sound", "Mod#Amount", "multiplier of the source of slot #"},
    {"Sound", "Env#Active", "envelope # on"},
    {"Sound", "Env#Attack", "rise time of envelope #", "seconds"},
    {"Sound", "Env#Decay", "fall time to the sustain level", "seconds"},
    {"Sound", "Env#Sustain", "level held until the note ends", "0 to 1"},
    {"Sound", "Env#Release", "fall time after the note ends", "seconds"},
    {"Sound", "Lfo#Active", "the sound's LFO # on"},
    {"Sound AudioMixer", "*Lfo#Bipolar", "LFO # swings −1 to 1 instead of 0 to 1"},
    {"Sound AudioMixer", "*Lfo#Waveform", "waveform of LFO #", "", &LfoWaveform},
    {"Sound AudioMixer", "*Lfo#Speed", "rate of LFO #", "0 to 1"},
    {"Sound", "SampleData", "recorded samples played instead of oscillator 1"},
    {"Sound", "SampleLoopStart", "sample the loop returns to; negative plays once", "samples"},
    {"Sound", "SampleRate", "the samples' rate; must not be 0 with `SampleData`", "Hz"},
    {"Sound", "SampleFormat", "format of `SampleData`", "", &SampleFormat},
    {"PlaySound", "Sound", "the sound to play"},
    {"PlaySound", "NoteNumber", "the note; 69 is 440 Hz, one step a semitone"},
    {"PlaySound", "Channel", "mixer channel", "0 to 15"},
    {"PlaySound", "MinReplayGap", "least time between two plays; 0 no limit", "seconds"},
    {"AudioMixer", "MasterVolume", "volume of everything", "0 to 1"},
    {"AudioMixer", "Channel#Active", "mixer channel # plays (channels 0 to 15; 0 and 1 are on at start-up)"},
    {"AudioMixer", "Channel#Volume", "volume of channel #", "0 to 1"},
    {"AudioMixer", "Channel#DelayEnabled", "echo on channel #"},
    {"AudioMixer", "Channel#DelayTime", "echo delay of channel #; 0 and 1 both give 2 seconds", "× 2 seconds"},
    {"AudioMixer", "GlobalLfo#Active", "global LFO # on; every sound may read it"},
    {"AnimatorGroup AnimatorSimple", "Duration", "length of one cycle; 0 no limit", "seconds"},
    {"AnimatorGroup AnimatorSimple", "StartDelay", "wait after starting before the first cycle", "seconds"},
    {"AnimatorGroup AnimatorSimple", "AutoStart", "start by itself on the first update"},
    {"AnimatorGroup", "Animators", "the member animators"},
    {"AnimatorGroup", "OnStop", "commands run when the group stops"},
    {"AnimatorSimple", "Target", "the float (or vector or colour element) to animate"},
    {"AnimatorSimple", "FromValue", "start value for `FixedStart`"},
    {"AnimatorSimple", "FromMode", "where the ramp starts", "", &FromMode},
    {"AnimatorSimple", "ToValue", "end value"},
    {"AnimatorSimple", "Smooth", "ease in and out instead of a straight ramp"},
    {"AnimatorSimple", "PingPong", "after each forward cycle run it backwards"},
    {"AnimatorSimple", "Repeats", "further cycles after the first; −1 endless"},
    {"StartAnimator", "Animator", "the animator to start"},
    {"SteeringController", "Behaviours", "the behaviours, in priority order"},
    {"SteeringController", "Mass", "acceleration is force / `Mass`"},
    {"SteeringController", "MaxSpeed", "limit on the speed", "world units per second"},
    {"SteeringController", "MaxForce", "force shared by all behaviours of one run"},
    {"SteeringController", "AlignRotation", "turn the model to face where it goes"},
    {"SteeringController", "Radius", "size of the model for separation", "world units"},
    {"SteeringBehaviour", "BehaviourKind", "what the behaviour does", "", &BehaviourKind},
    {"SteeringBehaviour", "TargetModel", "the model to seek or flee"},
    {"SteeringBehaviour", "Category", "category of the neighbours (separation) or obstacles (wall avoidance)"},
    {"SteeringBehaviour", "Weight", "multiplier of the behaviour's force"},
    {"SteeringBehaviour", "Expression", "code for `ExpressionForce`, leaving its force in `Force`"},
    {"SteeringBehaviour", "Force", "the force `Expression` computes"},
    {"ExpConstantFloat ExpConstantInt", "Constant", "the value pushed"},
    {"ExpOpBinaryFloat ExpOpBinaryInt", "Operation", "the operation on a (pushed first) and b", "", &Operation},
    {"ExpPropValue4", "Source", "the property read"},
    {"ExpPropPtr", "Target", "the property whose address is pushed"},
    {"ExpJump", "Condition", "when to jump; all but `Always` pop b, then a", "", &Condition},
    {"ExpJump", "JumpOffset", "instructions to skip forward (negative: backward)"},
    {"ExpJump", "IntCompare", "compare as integers instead of floats"},
    {"ExpFuncCall", "Function", "number of the built-in function"},
    {"ExpArrayRead ExpArrayWrite", "Array", "the array"},
    {"ExpStackFrame", "LocalCount", "local cells reserved"},
    {"ExpAccessLocal", "Access", "what to do with the cell", "", &Access},
    {"ExpAccessLocal", "LocalIndex", "the cell, relative to the frame"},
    {"ExpReturn", "HasFrame", "close a frame"},
    {"ExpReturn", "Reserved", "kept, not used"},
    {"ExpReturn", "HasResult", "return local 0"},
    {"ExpReturn", "ArgCount", "arguments to drop"},
    {"ExpConvert", "Conversion", "the conversion", "", &Conversion},
};

// Whether `name` is one of the space-separated names of `list`, or the list is "*".
bool ListHas(const char* list, const std::string& name) {
  // A list of exactly "*" matches every class name, even an empty one. A "*" among other names is
  // just an ordinary name.
  if (std::strcmp(list, "*") == 0) return true;
  const size_t length = name.size();
  // ListHas("AppState ModelState", "ModelState") skips "AppState", whose length is 8 against 10,
  // then matches the second name. "Model" matches neither, because both length and bytes must
  // agree, so a prefix never counts.
  for (const char* at = list; *at;) {
    const char* end = std::strchr(at, ' ');
    // The last name has no space after it, so the terminator marks its end.
    if (!end) end = at + std::strlen(at);
    if (static_cast<size_t>(end - at) == length && name.compare(0, length, at, length) == 0) return true;
    // Steps past the separating space. At the last name `end` already sits on the terminator,
    // which ends the loop. Two adjacent spaces give an empty name that only an empty class name
    // matches.
    at = *end ? end + 1 : end;
  }
  return false;
}

// Matches a property name against a note's: '#' stands for one or more
// digits, and a leading '*' for any prefix (GlobalLfo1Speed and Lfo1Speed).
bool NameMatches(const char* pattern, const char* name) {
  // A leading '*' tries the rest of the pattern against every suffix of the name, from the whole
  // name down to the empty string. "*Lfo#Speed" fails on "GlobalLfo1Speed" and on each shorter
  // suffix until "Lfo1Speed", which matches.
  if (*pattern == '*') {
    for (const char* from = name;; ++from) {
      if (NameMatches(pattern + 1, from)) return true;
      // The empty suffix has already been tried by this point, so reaching the end means no suffix
      // matched.
      if (!*from) return false;
    }
  }
  // A '*' anywhere but the start of the pattern is matched as an ordinary character.
  for (; *pattern; ++pattern) {
    if (*pattern == '#') {
      // '#' needs at least one digit and then consumes the whole run, so "Mod#Source" matches both
      // "Mod1Source" and "Mod12Source".
      if (!std::isdigit(static_cast<unsigned char>(*name))) return false;
      while (std::isdigit(static_cast<unsigned char>(*name))) ++name;
    } else if (*pattern == *name) {
      // A literal advances the name. A name that ends early fails, because its terminator differs
      // from any pattern character.
      ++name;
    } else {
      return false;
    }
  }
  // The whole name must be used up, so "Mod#Source" does not match "Mod1SourceX".
  return *name == 0;
}

}  // namespace

// Read-only views over the static arrays; PrintReference walks ClassNotes in table order to build
// its groups.
std::span<const TClassNote> ClassNotes() { return Classes; }
std::span<const TPropertyNote> PropertyNotes() { return Properties; }

// A linear, exact, case-sensitive search where the first entry with the name wins. Null means the
// class has no purpose text, which UndocumentedNames reports.
const TClassNote* FindClassNote(const std::string& className) {
  for (const TClassNote& note : Classes)
    if (className == note.Class) return &note;
  return nullptr;
}

// Returns the first matching note whose class list is not "*". A "*" note is remembered and
// returned only when no specific note matches. For Application's RefId no Application entry
// matches, so the "*" note is returned. If several "*" notes match, the last one seen is kept.
const TPropertyNote* FindPropertyNote(const std::string& className, const std::string& propertyName) {
  const TPropertyNote* shared = nullptr;
  for (const TPropertyNote& note : Properties) {
    if (!ListHas(note.Classes, className) || !NameMatches(note.Property, propertyName.c_str())) continue;
    // Specific notes return at once, so their place in the table decides between two that both
    // match.
    if (std::strcmp(note.Classes, "*") != 0) return &note;
    shared = &note;
  }
  return shared;
}

// Gives null both when no note matches and when the matching note has no enumeration; callers
// cannot tell the two cases apart.
const TEnumeration* FindEnumeration(const std::string& className, const std::string& propertyName) {
  const TPropertyNote* note = FindPropertyNote(className, propertyName);
  return note ? note->Enumeration : nullptr;
}

// An exact, case-sensitive comparison that returns the first value with the name, or null when
// none has it.
const TEnumValue* FindEnumValue(const TEnumeration& e, const std::string& name) {
  for (const TEnumValue& v : e.Values)
    if (name == v.Name) return &v;
  return nullptr;
}

// The reverse lookup DefaultText uses. It returns the first value with the number, so if two names
// share a number the earlier one is printed.
const TEnumValue* FindEnumValue(const TEnumeration& e, int64_t value) {
  for (const TEnumValue& v : e.Values)
    if (value == v.Value) return &v;
  return nullptr;
}

// Two values named A and B, numbered 0 and 1, give "A (0), B (1)". An enumeration with no values
// gives an empty string.
std::string ListEnumNames(const TEnumeration& e) {
  std::string list;
  for (const TEnumValue& v : e.Values)
    list += (list.empty() ? "" : ", ") + std::string(v.Name) + " (" + std::to_string(v.Value) + ")";
  return list;
}

}  // namespace vanu
