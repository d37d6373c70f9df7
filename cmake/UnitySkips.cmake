# Sources that a unity batch cannot take: their file-local names (unnamed-namespace constants, helpers and
# classes) clash with those of another file of the same target. Each is compiled alone. A new clash shows
# as a redefinition or an ambiguous name in a Unity/unity_*_cxx.cxx unit: rename the file-local name, move
# a shared one into a header, or add the file here. scripts/unity-clashes lists every clashing file.
set(PW_UNITY_SKIPS
  src/collections/brw_DescriptiveTextAttributes.cpp
  src/collections/col_CollectionSearch.cpp
  src/collections/col_FileSystemDataSource.cpp
  src/collections/col_TemplateCollectionDataSource.cpp
  src/collections/col_TemplateItemDataSource.cpp
  src/collections/col_TemplateRegistry.cpp
  src/collections/cp_CardComposition.cpp
  src/collections/cp_ChooseProjectsController.cpp
  src/collections/cp_PreviewController.cpp
  src/collections/gg_GraphicsBrowserController.cpp
  src/collections/gg_GraphicsGrabberController.cpp
  src/designer/tm_DocumentIndexer.cpp
  src/document/mw_DocumentController.cpp
  src/document/mw_Placement.cpp
  src/editors/mw_BasicShapeEditPanelController.cpp
  src/editors/mw_BasicShapeEditorView.cpp
  src/editors/mw_BodyTextEditPanelController.cpp
  src/editors/ui_CenterResizableBorderlessWindow.cpp
  src/engine/catalogues/colorsetRegistry.cpp
  src/engine/catalogues/effectRegistry.cpp
  src/engine/catalogues/shapeRegistry.cpp
  src/engine/core/PlacementGrabs.cpp
  src/engine/effectobjects/mw_EffectStipplex.cpp
  src/engine/effects/CannedEffectMenu.cpp
  src/engine/epsdap/mw_EPSDapGraphicConverter.cpp
  src/engine/graphics/cf_Eps.cpp
  src/engine/graphics/mw_CGImage.cpp
  src/engine/graphics/mw_PDF.cpp
  src/engine/outline/WrapTables.cpp
  src/engine/render/BlockFamily.cpp
  src/engine/render/PerspectiveFamily.cpp
  src/engine/render/ShadowFamily.cpp
  src/engine/render/SideStrips.cpp
  src/engine/type/TrueTypeFoundry.cpp
  src/foundation/mat_SemiAnnulus.cpp
  src/merge/mrg_DelimitedTextReader.cpp
  src/merge/mrg_MergeRecords.cpp
  src/model/SGraphicDataCache.cpp
  src/model/dm_EnginePanelRenderer.cpp
  src/model/mw_BodyTextLayoutManager.cpp
  src/persistence/SXMLGraphicDocParser.cpp
  src/persistence/SXMLSignDocFormatter.cpp
  src/persistence/SXMLSignDocParser.cpp
  src/persistence/SXMLSiteParser.cpp
  src/persistence/corvane/cxd_SiteImporter.cpp
  src/persistence/corvane/importers/cxd_SiteCreationParameters.cpp
  src/persistence/ds_ResourcePart.cpp
  src/persistence/legacy/SCalendarDocParser.cpp
  src/persistence/legacy/SSignDocParser.cpp
  src/persistence/legacy/SSiteParser.cpp
  src/persistence/xml_PagePool.cpp
  src/platform/RtfReader.cpp
  src/platform/RtfWriter.cpp
  src/platform/TextArchive.cpp
  src/printing/prn_PrinterCatalog.cpp
  src/printing/ui_DocumentSettings.cpp
  src/workspace/mw_WindowControllerClipboard.cpp
  src/workspace/mw_WindowControllerDragDropSupport.cpp
  tests/collections/gg_GraphicsGrabberControllerTest.cpp
  tests/editors/mw_PhotoFrameEditorTest.cpp
  tests/engine/device/ContextShadingTest.cpp
  tests/engine/graphics/PdfGraphicTest.cpp
  tests/engine/render/TextEffectsTest.cpp
  tests/export/ui_JPEGSettingssControllerTest.cpp
  tests/foundation/ScopeOwnerTest.cpp
  tests/foundation/cf_FailureTest.cpp
  tests/frameworks/freshet/BRUpdaterTest.cpp
  tests/model/SDapResourceModelDataTest.cpp
  tests/model/SSiteGraphicTest.cpp
  tests/model/mw_CalendarStyleTest.cpp
  tests/printing/PrintPanelTest.cpp
  tests/workspace/mw_WindowControllerClipboardTest.cpp
  # Alone so that the tools linking the application library without starting it need no usage library.
  src/app/mw_ProgramMain.cpp
)

if(CMAKE_UNITY_BUILD)
  # Source properties belong to the folder that makes the target; set them in every folder.
  set(pw_folders ${CMAKE_SOURCE_DIR})
  set(pw_pending ${CMAKE_SOURCE_DIR})
  while(pw_pending)
    list(POP_FRONT pw_pending pw_folder)
    get_property(pw_children DIRECTORY ${pw_folder} PROPERTY SUBDIRECTORIES)
    list(APPEND pw_folders ${pw_children})
    list(APPEND pw_pending ${pw_children})
  endwhile()
  list(TRANSFORM PW_UNITY_SKIPS PREPEND ${CMAKE_SOURCE_DIR}/)
  set_source_files_properties(${PW_UNITY_SKIPS} DIRECTORY ${pw_folders} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
