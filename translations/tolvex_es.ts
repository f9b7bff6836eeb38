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
    <message>
        <source>No student of the register has the identity document %1; no file was written</source>
        <translation>Ningún estudiante del registro tiene el documento de identidad %1; no se escribió ningún archivo</translation>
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
        <source>With --export-pdf: only the students of this grade (needs --group).</source>
        <translation>Con --export-pdf: solo los estudiantes de este grado (requiere --group).</translation>
    </message>
    <message>
        <source>With --export-pdf: only the students of this group; a final * matches groups that begin with the rest (needs --grade).</source>
        <translation>Con --export-pdf: solo los estudiantes de este grupo; un * final abarca los grupos que empiezan por el resto (requiere --grade).</translation>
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
        <source>With --export-pdf: only the students with these identity documents, from any class, in the register&apos;s order (not with --grade or --group).</source>
        <translation>Con --export-pdf: solo los estudiantes con estos documentos de identidad, de cualquier curso, en el orden del registro (no junto con --grade ni --group).</translation>
    </message>
    <message>
        <source>With --export-pdf: put the first card in place N of the first page (1 is the top one), leaving the places above it blank, for a sheet already partly used.</source>
        <translation>Con --export-pdf: pone el primer carné en la posición N de la primera página (1 es la de arriba) y deja en blanco las anteriores, para una hoja ya usada en parte.</translation>
    </message>
    <message>
        <source>List the students without a usable photo (IdFoto empty, the file missing, or a picture that cannot be loaded) as CSV on standard output and exit, without a window: those of --grade and --group, or of the whole register.</source>
        <translation>Lista en CSV por la salida estándar los estudiantes sin una foto utilizable (IdFoto vacío, el archivo no existe o la imagen no se puede cargar) y termina, sin ventana: los de --grade y --group, o los de todo el registro.</translation>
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
        <source>Printing…</source>
        <translation>Imprimiendo…</translation>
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
    <message numerus="yes">
        <source>A page holds %n card(s): there is no place %1 to start in</source>
        <translation>
            <numerusform>Una página lleva %n carné: no hay una posición %1 en la que empezar</numerusform>
            <numerusform>Una página lleva %n carnés: no hay una posición %1 en la que empezar</numerusform>
        </translation>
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
</context>
<context>
    <name>MissingPhotos</name>
    <message>
        <source>IdFoto is empty</source>
        <translation>IdFoto vacío</translation>
    </message>
    <message>
        <source>the file %1 is missing</source>
        <translation>falta el archivo %1</translation>
    </message>
    <message>
        <source>the picture in %1 holds no image</source>
        <translation>la imagen de %1 está vacía</translation>
    </message>
    <message>
        <source>the picture in %1 cannot be loaded: %2</source>
        <translation>la imagen de %1 no se puede cargar: %2</translation>
    </message>
</context>
<context>
    <name>MissingPhotosWindow</name>
    <message numerus="yes">
        <source>%n student(s) of the view without a usable photo</source>
        <translation>
            <numerusform>%n estudiante de la vista sin una foto utilizable</numerusform>
            <numerusform>%n estudiantes de la vista sin una foto utilizable</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot write the list to %1: %2</source>
        <translation>No se puede escribir la lista en %1: %2</translation>
    </message>
</context>
<context>
    <name>SearchBox</name>
    <message>
        <source>Not in the register</source>
        <translation>No está en el registro</translation>
    </message>
    <message>
        <source>Not in this class; it is in %1</source>
        <translation>No está en este curso; está en %1</translation>
    </message>
</context>
</TS>
