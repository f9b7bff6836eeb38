<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>BatchExport</name>
    <message>
        <source>The register has no student; no file was written</source>
        <translation>El registro no tiene estudiantes; no se escribió ningún archivo</translation>
    </message>
    <message>
        <source>Grade %1, group %2 has no student; no file was written</source>
        <translation>El grado %1, grupo %2 no tiene estudiantes; no se escribió ningún archivo</translation>
    </message>
    <message>
        <source>--grade and --group are given together or not at all</source>
        <translation>--grade y --group se dan juntos o ninguno de los dos</translation>
    </message>
</context>
<context>
    <name>CameraPicture</name>
    <message>
        <source>Cannot read the picture %1: %2</source>
        <translation>No se puede leer la imagen %1: %2</translation>
    </message>
    <message>
        <source>the file is too large</source>
        <translation>el archivo es demasiado grande</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>la imagen es demasiado grande</translation>
    </message>
    <message>
        <source>Cannot write the photo as JPEG: %1</source>
        <translation>No se puede escribir la foto como JPEG: %1</translation>
    </message>
</context>
<context>
    <name>ClassPhotosWindow</name>
    <message>
        <source>Photos of %1</source>
        <translation>Fotos de %1</translation>
    </message>
    <message>
        <source>Student</source>
        <translation>Estudiante</translation>
    </message>
    <message>
        <source>Current photo</source>
        <translation>Foto actual</translation>
    </message>
    <message>
        <source>New photo</source>
        <translation>Foto nueva</translation>
    </message>
    <message>
        <source>Students and their new photos</source>
        <translation>Estudiantes y sus fotos nuevas</translation>
    </message>
    <message>
        <source>Frame of the new photo</source>
        <translation>Marco de la foto nueva</translation>
    </message>
    <message>
        <source>Drag the frame or use the arrow keys to move it; the wheel or + and - make it smaller or larger</source>
        <translation>Arrastre el marco o use las flechas para moverlo; la rueda o + y - lo achican o agrandan</translation>
    </message>
    <message>
        <source>No new photo</source>
        <translation>Sin foto nueva</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>&amp;Subir</translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation>&amp;Bajar</translation>
    </message>
    <message>
        <source>&amp;No new photo</source>
        <translation>Sin foto &amp;nueva</translation>
    </message>
    <message>
        <source>Set &amp;aside</source>
        <translation>&amp;Apartar</translation>
    </message>
    <message>
        <source>&amp;Turn</source>
        <translation>Gi&amp;rar</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Undo the &amp;import</source>
        <translation>&amp;Deshacer la importación</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Ctrl+Up</source>
        <translation>Ctrl+Flecha arriba</translation>
    </message>
    <message>
        <source>Ctrl+Down</source>
        <translation>Ctrl+Flecha abajo</translation>
    </message>
    <message>
        <source>(no student)</source>
        <translation>(sin estudiante)</translation>
    </message>
    <message>
        <source>no photo</source>
        <translation>sin foto</translation>
    </message>
    <message>
        <source>photo</source>
        <translation>foto</translation>
    </message>
    <message>
        <source>%1 (cannot be read)</source>
        <translation>%1 (no se puede leer)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>ninguna</translation>
    </message>
    <message>
        <source>%1 students, %2 pictures</source>
        <translation>%1 estudiantes, %2 imágenes</translation>
    </message>
    <message>
        <source>; without a new photo: %1</source>
        <translation>; sin foto nueva: %1</translation>
    </message>
    <message>
        <source>; pictures left over: %1</source>
        <translation>; imágenes sobrantes: %1</translation>
    </message>
    <message>
        <source>%1 photos saved.</source>
        <translation>%1 fotos guardadas.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>The last import was undone.</source>
        <translation>Se deshizo la última importación.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show this help and exit.</source>
        <translation>Muestra esta ayuda y termina.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Muestra la versión y termina.</translation>
    </message>
    <message>
        <source>When the current folder holds no Estudiantes.DB, open the folder used last, or ask for one (the menu entry starts the program so).</source>
        <translation>Cuando la carpeta actual no contiene Estudiantes.DB, abre la carpeta usada la última vez, o pide una (así lo inicia la entrada del menú).</translation>
    </message>
    <message>
        <source>Write the card sheet to &lt;file&gt; as PDF and exit, without a window.</source>
        <translation>Escribe la hoja de carnés en &lt;file&gt; como PDF y termina, sin ventana.</translation>
    </message>
    <message>
        <source>With --export-pdf: the campus printed after &quot;Sede:&quot;.</source>
        <translation>Con --export-pdf: la sede que se imprime después de &quot;Sede:&quot;.</translation>
    </message>
    <message>
        <source>With --export-pdf: print the cards without the school crest.</source>
        <translation>Con --export-pdf: imprime los carnés sin el escudo del colegio.</translation>
    </message>
    <message>
        <source>Student identity cards. Run it in the folder that holds Estudiantes.DB, or name that
folder. With no options the main window opens; with --export-pdf the card sheet is
written to a PDF file without showing a window.</source>
        <translation>Carnés estudiantiles. Ejecútelo en la carpeta que contiene Estudiantes.DB, o nombre esa
carpeta. Sin opciones se abre la ventana principal; con --export-pdf la hoja de carnés
se escribe en un archivo PDF sin mostrar ninguna ventana.</translation>
    </message>
    <message>
        <source>The folder that holds the tables; the current folder when left out.</source>
        <translation>La carpeta que contiene las tablas; la carpeta actual si se omite.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Opciones:</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>Argumentos:</translation>
    </message>
    <message>
        <source>Usage: %1 [options] [folder]</source>
        <translation>Uso: %1 [opciones] [carpeta]</translation>
    </message>
    <message>
        <source>With --export-pdf or --import-photos: only the students of this grade (needs --group).</source>
        <translation>Con --export-pdf o --import-photos: solo los estudiantes de este grado (requiere --group).</translation>
    </message>
    <message>
        <source>With --export-pdf or --import-photos: only the students of this group; a final * matches groups that begin with the rest (needs --grade).</source>
        <translation>Con --export-pdf o --import-photos: solo los estudiantes de este grupo; un * final abarca los grupos que empiezan por el resto (requiere --grade).</translation>
    </message>
    <message>
        <source>Give the students of --grade and --group, in the grid&apos;s order, the pictures of &lt;folder&gt; in the order they were taken, and exit, without a window.</source>
        <translation>Da a los estudiantes de --grade y --group, en el orden de la tabla, las imágenes de &lt;folder&gt; en el orden en que se tomaron, y termina, sin ventana.</translation>
    </message>
    <message>
        <source>With --import-photos: print the pairing as CSV (NEstudiante;DocIdent;foto) and write nothing.</source>
        <translation>Con --import-photos: muestra la asignación como CSV (NEstudiante;DocIdent;foto) y no escribe nada.</translation>
    </message>
    <message>
        <source>Put back the photos and photo names that the last photo import replaced, and exit.</source>
        <translation>Devuelve las fotos y los nombres de foto que reemplazó la última importación de fotos, y termina.</translation>
    </message>
</context>
<context>
    <name>ImportRecord</name>
    <message>
        <source>The record of the last photo import is damaged</source>
        <translation>El registro de la última importación de fotos está dañado</translation>
    </message>
</context>
<context>
    <name>LayoutLoader</name>
    <message>
        <source>&quot;%1&quot; is missing or not an object</source>
        <translation>&quot;%1&quot; falta o no es un objeto</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is missing or not a number</source>
        <translation>&quot;%1&quot; falta o no es un número</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is negative</source>
        <translation>&quot;%1&quot; es negativo</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not true or false</source>
        <translation>&quot;%1&quot; no es true ni false</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a text</source>
        <translation>&quot;%1&quot; no es un texto</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a colour: %2</source>
        <translation>&quot;%1&quot; no es un color: %2</translation>
    </message>
    <message>
        <source>line %1, column %2</source>
        <translation>línea %1, columna %2</translation>
    </message>
    <message>
        <source>unknown font &quot;%1&quot;</source>
        <translation>fuente desconocida &quot;%1&quot;</translation>
    </message>
    <message>
        <source>font size %1 is not positive</source>
        <translation>el tamaño de fuente %1 no es positivo</translation>
    </message>
    <message>
        <source>print handler %1 without an object to call it on</source>
        <translation>manejador de impresión %1 sin un objeto al que llamarlo</translation>
    </message>
    <message>
        <source>%1 has no print handler %2(QObject *, QString &amp;)</source>
        <translation>%1 no tiene el manejador de impresión %2(QObject *, QString &amp;)</translation>
    </message>
    <message>
        <source>a field element without &quot;field&quot;</source>
        <translation>un elemento de campo sin &quot;field&quot;</translation>
    </message>
    <message>
        <source>unknown shape &quot;%1&quot;</source>
        <translation>forma desconocida &quot;%1&quot;</translation>
    </message>
    <message>
        <source>unknown element kind &quot;%1&quot;</source>
        <translation>tipo de elemento desconocido &quot;%1&quot;</translation>
    </message>
    <message>
        <source>element %1</source>
        <translation>elemento %1</translation>
    </message>
    <message>
        <source>element %1 (%2)</source>
        <translation>elemento %1 (%2)</translation>
    </message>
    <message>
        <source>an element is not an object</source>
        <translation>un elemento no es un objeto</translation>
    </message>
    <message>
        <source>an element without a name</source>
        <translation>un elemento sin nombre</translation>
    </message>
    <message>
        <source>two elements named %1</source>
        <translation>dos elementos llamados %1</translation>
    </message>
    <message>
        <source>the file does not hold one object</source>
        <translation>el archivo no contiene un único objeto</translation>
    </message>
    <message>
        <source>unknown orientation &quot;%1&quot;</source>
        <translation>orientación desconocida &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;penWidthDpi&quot; is not positive</source>
        <translation>&quot;penWidthDpi&quot; no es positivo</translation>
    </message>
    <message>
        <source>&quot;elements&quot; is missing or not a list</source>
        <translation>&quot;elements&quot; falta o no es una lista</translation>
    </message>
</context>
<context>
    <name>PhotoDrop</name>
    <message>
        <source>Make the picture %1 the photo of %2?</source>
        <translation>¿Poner la imagen %1 como foto de %2?</translation>
    </message>
    <message>
        <source>New photo</source>
        <translation>Foto nueva</translation>
    </message>
</context>
<context>
    <name>PhotoImport</name>
    <message>
        <source>no student for the picture %1</source>
        <translation>ningún estudiante para la imagen %1</translation>
    </message>
    <message>
        <source>no picture for %1</source>
        <translation>ninguna imagen para %1</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
    <message>
        <source>Grade %1, group %2 has no student</source>
        <translation>El grado %1, grupo %2 no tiene estudiantes</translation>
    </message>
    <message>
        <source>--import-photos needs --grade and --group</source>
        <translation>--import-photos requiere --grade y --group</translation>
    </message>
</context>
<context>
    <name>PhotoImporter</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>No se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>Another program changed the class while the photos were imported; nothing was written. Open the import again</source>
        <translation>Otro programa cambió la clase mientras se importaban las fotos; no se escribió nada. Abra la importación de nuevo</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>no se puede crear la carpeta</translation>
    </message>
    <message>
        <source>There is no photo import to undo</source>
        <translation>No hay ninguna importación de fotos que deshacer</translation>
    </message>
    <message>
        <source>These photos could not be put back and are still kept: %1</source>
        <translation>Estas fotos no se pudieron devolver y siguen guardadas: %1</translation>
    </message>
</context>
<context>
    <name>ReportPreviewer</name>
    <message>
        <source>Preparing %1 of %2</source>
        <translation>Preparando %1 de %2</translation>
    </message>
    <message>
        <source>Printing page %1 of %2</source>
        <translation>Imprimiendo página %1 de %2</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Impresión</translation>
    </message>
    <message>
        <source>Cannot print on the printer %1</source>
        <translation>No se puede imprimir en la impresora %1</translation>
    </message>
    <message>
        <source>The printer %1 stopped at page %2</source>
        <translation>La impresora %1 se detuvo en la página %2</translation>
    </message>
    <message>
        <source>The printer %1 did not take the pages</source>
        <translation>La impresora %1 no recibió las páginas</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Cannot enter the folder %1: %2</source>
        <translation>No se puede entrar en la carpeta %1: %2</translation>
    </message>
</context>
<context>
    <name>TFrmMain</name>
    <message>
        <source>Numbering %1 of %2</source>
        <translation>Numerando %1 de %2</translation>
    </message>
    <message>
        <source>Another program added or deleted students while the cards were numbered; the numbering stopped at card %1. Press &quot;Numerar&quot; again to number them all</source>
        <translation>Otro programa agregó o eliminó estudiantes mientras se numeraban los carnés; la numeración se detuvo en el carné %1. Pulse &quot;Numerar&quot; de nuevo para numerarlos todos</translation>
    </message>
    <message>
        <source>Import the class&apos;s photos…</source>
        <translation>Importar fotos de la clase…</translation>
    </message>
    <message>
        <source>Folder of the class&apos;s pictures</source>
        <translation>Carpeta de las imágenes de la clase</translation>
    </message>
</context>
<context>
    <name>TFrmReporte</name>
    <message>
        <source>The report layout %1 is not valid: it has no picture element %2</source>
        <translation>El diseño del informe %1 no es válido: no tiene el elemento de imagen %2</translation>
    </message>
    <message>
        <source>%1=%2 in tolvex.ini is not a shift in millimetres between -20 and 20</source>
        <translation>%1=%2 en tolvex.ini no es un desplazamiento en milímetros entre -20 y 20</translation>
    </message>
</context>
<context>
    <name>TQRPreview</name>
    <message>
        <source>Page %1 of %2…</source>
        <translation>Página %1 de %2…</translation>
    </message>
    <message>
        <source>%v of %m cards</source>
        <translation>%v de %m carnés</translation>
    </message>
    <message>
        <source>Cards laid out</source>
        <translation>Carnés compuestos</translation>
    </message>
    <message>
        <source>%1 — available when every card is laid out</source>
        <translation>%1 — disponible cuando todos los carnés estén compuestos</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>Vista previa de impresión</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Páginas</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Whole page</source>
        <translation>Página entera</translation>
    </message>
    <message>
        <source>Zoom to show the whole page</source>
        <translation>Ajustar para ver la página entera</translation>
    </message>
    <message>
        <source>100 %</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Show the page at its true size</source>
        <translation>Mostrar la página en su tamaño real</translation>
    </message>
    <message>
        <source>Page width</source>
        <translation>Ancho de página</translation>
    </message>
    <message>
        <source>Zoom to the width of the page</source>
        <translation>Ajustar al ancho de la página</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Go to the first page</source>
        <translation>Ir a la primera página</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Go to the previous page</source>
        <translation>Ir a la página anterior</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Go to the next page</source>
        <translation>Ir a la página siguiente</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Go to the last page</source>
        <translation>Ir a la última página</translation>
    </message>
    <message>
        <source>Printer set-up</source>
        <translation>Configurar impresora</translation>
    </message>
    <message>
        <source>Choose the printer, copies, pages and orientation</source>
        <translation>Elegir la impresora, las copias, las páginas y la orientación</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Print the report</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Save the report to a file</source>
        <translation>Guardar el informe en un archivo</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Open a saved report file</source>
        <translation>Abrir un informe guardado</translation>
    </message>
    <message>
        <source>Export PDF…</source>
        <translation>Exportar PDF…</translation>
    </message>
    <message>
        <source>Write the report to a PDF file</source>
        <translation>Escribir el informe en un archivo PDF</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Close the preview</source>
        <translation>Cerrar la vista previa</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Guardar informe</translation>
    </message>
    <message>
        <source>Open report</source>
        <translation>Abrir informe</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>Exportar PDF</translation>
    </message>
    <message>
        <source>Report files (*.qrp)</source>
        <translation>Informes (*.qrp)</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>TQuickRep</name>
    <message>
        <source>The report layout %1 is not valid: %2</source>
        <translation>El diseño del informe %1 no es válido: %2</translation>
    </message>
    <message>
        <source>The report&apos;s data set was removed while the report was laid out</source>
        <translation>El conjunto de datos del informe se eliminó mientras se componía el informe</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>No se puede crear el archivo %1</translation>
    </message>
    <message>
        <source>Cannot write file %1</source>
        <translation>No se puede escribir el archivo %1</translation>
    </message>
    <message>
        <source>%1 is not a valid report file</source>
        <translation>%1 no es un archivo de informe válido</translation>
    </message>
    <message>
        <source>Cannot call the print handler %1 of %2</source>
        <translation>No se puede llamar al manejador de impresión %1 de %2</translation>
    </message>
    <message>
        <source>The report is already being laid out</source>
        <translation>El informe ya se está componiendo</translation>
    </message>
    <message>
        <source>Cannot write file %1: %2</source>
        <translation>No se puede escribir el archivo %1: %2</translation>
    </message>
</context>
</TS>
