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
        <source>--sides is for CR80 cards (--paper cr80, or papel=cr80 in tolvex.ini); no file was written</source>
        <translation>--sides es para tarjetas CR80 (--paper cr80, o papel=cr80 en tolvex.ini); no se escribió ningún archivo</translation>
    </message>
</context>
<context>
    <name>BoundedFile</name>
    <message>
        <source>it is larger than %1</source>
        <translation>tiene más de %1</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>No space left on device</source>
        <translation>No queda espacio en el disco</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Se superó la cuota de disco</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>No existe el archivo o la carpeta</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permiso denegado</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>El sistema de archivos es de solo lectura</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Es una carpeta</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>No es una carpeta</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Demasiados niveles de enlaces simbólicos</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Error de entrada/salida</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>El archivo es demasiado grande</translation>
    </message>
</context>
<context>
    <name>TIniFile</name>
    <message>
        <source>Cannot read the settings file %1: %2</source>
        <translation>No se puede leer el archivo de configuración %1: %2</translation>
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
        <source>Say whether Estudiantes.DB and its index (.PX) agree and whether an interrupted change waits, writing nothing; exit 0 when all is well, 1 when not.</source>
        <translation>Dice si Estudiantes.DB y su índice (.PX) concuerdan y si espera un cambio interrumpido, sin escribir nada; termina con 0 cuando todo está bien, con 1 cuando no.</translation>
    </message>
    <message>
        <source>Do what the next start would: undo an interrupted change (or keep it aside when another program changed the table since) and write an index that disagrees with the table anew; then check as --check does.</source>
        <translation>Hace lo que haría el próximo inicio: deshace un cambio interrumpido (o lo guarda aparte cuando otro programa cambió la tabla desde entonces) y vuelve a escribir un índice que no concuerda con la tabla; luego revisa como --check.</translation>
    </message>
    <message>
        <source>With --export-pdf: the paper, carta (the Letter sheet of five cards) or cr80 (one CR80 card of 85.6 x 54 mm per student, for a card printer: a page for the card&apos;s front, then one for its back); papel= in tolvex.ini when left out.</source>
        <translation>Con --export-pdf: el papel, carta (la hoja carta de cinco carnés) o cr80 (una tarjeta CR80 de 85,6 x 54 mm por estudiante, para una impresora de tarjetas: una página para el frente del carné y otra para su reverso); si se omite, el papel= de tolvex.ini.</translation>
    </message>
    <message>
        <source>With --export-pdf on CR80 cards: both (the default), front or back, the sides of each card printed.</source>
        <translation>Con --export-pdf en tarjetas CR80: both (ambas caras, el valor por omisión), front (el frente) o back (el reverso), las caras de cada carné que se imprimen.</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>An interrupted change to the table &apos;%1&apos; was found and not undone, because another program has changed the table since. The journal was kept as &apos;%2&apos;.</source>
        <translation>Se encontró un cambio interrumpido en la tabla &apos;%1&apos; y no se deshizo, porque otro programa ha cambiado la tabla desde entonces. El diario se guardó como &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>An interrupted change to the table &apos;%1&apos; was found in a journal of an earlier version, which cannot tell another program&apos;s changes from its own; the table reads whole as it is and was left so. The journal was kept as &apos;%2&apos;.</source>
        <translation>Se encontró un cambio interrumpido en la tabla &apos;%1&apos; en un diario de una versión anterior, que no distingue los cambios de otro programa de los suyos; la tabla se lee completa tal como está y se dejó así. El diario se guardó como &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>The journal &apos;%1&apos; of the table &apos;%2&apos; does not describe a change of the table (%3); it was not used and was kept as &apos;%4&apos;.</source>
        <translation>El diario &apos;%1&apos; de la tabla &apos;%2&apos; no describe un cambio de la tabla (%3); no se usó y se guardó como &apos;%4&apos;.</translation>
    </message>
</context>
<context>
    <name>LayoutLoader</name>
    <message>
        <source>unknown key; the keys here are %1</source>
        <translation>clave desconocida; las claves aquí son %1</translation>
    </message>
    <message>
        <source>missing or not an object</source>
        <translation>falta o no es un objeto</translation>
    </message>
    <message>
        <source>missing or not a number</source>
        <translation>falta o no es un número</translation>
    </message>
    <message>
        <source>negative</source>
        <translation>es negativo</translation>
    </message>
    <message>
        <source>must be more than 0</source>
        <translation>debe ser mayor que 0</translation>
    </message>
    <message>
        <source>not true or false</source>
        <translation>no es true ni false</translation>
    </message>
    <message>
        <source>not a text</source>
        <translation>no es un texto</translation>
    </message>
    <message>
        <source>not a colour: %1</source>
        <translation>no es un color: %1</translation>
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
        <source>no object to call the print handler %1 on</source>
        <translation>no hay un objeto en el que llamar al manejador de impresión %1</translation>
    </message>
    <message>
        <source>unknown print handler %1; there are none</source>
        <translation>manejador de impresión desconocido %1; no hay ninguno</translation>
    </message>
    <message>
        <source>unknown print handler %1; the print handlers are %2</source>
        <translation>manejador de impresión desconocido %1; los manejadores de impresión son %2</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>falta</translation>
    </message>
    <message>
        <source>the report&apos;s data has no field %1</source>
        <translation>los datos del informe no tienen el campo %1</translation>
    </message>
    <message>
        <source>%1 has no field %2</source>
        <translation>%1 no tiene el campo %2</translation>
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
        <source>missing or not a list</source>
        <translation>falta o no es una lista</translation>
    </message>
    <message>
        <source>element %1 is not an object</source>
        <translation>el elemento %1 no es un objeto</translation>
    </message>
    <message>
        <source>element %1 has the same name</source>
        <translation>el elemento %1 tiene el mismo nombre</translation>
    </message>
    <message>
        <source>unknown orientation &quot;%1&quot;; it is portrait or landscape</source>
        <translation>orientación desconocida &quot;%1&quot;; es portrait o landscape</translation>
    </message>
    <message>
        <source>%1 mm does not fit between the page&apos;s top and bottom margins (%2 mm)</source>
        <translation>%1 mm no caben entre los márgenes superior e inferior de la página (%2 mm)</translation>
    </message>
    <message>
        <source>the file does not hold one object</source>
        <translation>el archivo no contiene un único objeto</translation>
    </message>
</context>
<context>
    <name>ParadoxTable</name>
    <message>
        <source>&apos;%1&apos; is in the place of the journal of the table &apos;%2&apos; and is not a regular file (a link, a folder or a device); the table can only be viewed until it is removed.</source>
        <translation>&apos;%1&apos; ocupa el lugar del diario de la tabla &apos;%2&apos; y no es un archivo normal (un enlace, una carpeta o un dispositivo); la tabla solo se puede consultar hasta que se elimine.</translation>
    </message>
    <message>
        <source>The table &apos;%1&apos; holds an interrupted change (&apos;%2&apos;), which can be undone only where the table and its folder can be written; the table can only be viewed here.</source>
        <translation>La tabla &apos;%1&apos; tiene un cambio interrumpido (&apos;%2&apos;), que solo se puede deshacer donde la tabla y su carpeta se pueden escribir; aquí la tabla solo se puede consultar.</translation>
    </message>
    <message>
        <source>The table &apos;%1&apos; holds an interrupted change that cannot be undone: %2; the table can only be viewed until that is mended.</source>
        <translation>La tabla &apos;%1&apos; tiene un cambio interrumpido que no se puede deshacer: %2; la tabla solo se puede consultar hasta que se corrija.</translation>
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
    <message>
        <source>Printing card %1 of %2</source>
        <translation>Imprimiendo carné %1 de %2</translation>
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
    <name>TFrmReporte</name>
    <message>
        <source>The report layout %1 is not valid: it has no picture element %2</source>
        <translation>El diseño del informe %1 no es válido: no tiene el elemento de imagen %2</translation>
    </message>
    <message>
        <source>%1=%2 in tolvex.ini is not a shift in millimetres between -%3 and %3</source>
        <translation>%1=%2 en tolvex.ini no es un desplazamiento en milímetros entre -%3 y %3</translation>
    </message>
    <message>
        <source>Cannot read the card layout %1: %2</source>
        <translation>No se puede leer el diseño del carné %1: %2</translation>
    </message>
    <message>
        <source>left</source>
        <comment>side of the page</comment>
        <translation>izquierdo</translation>
    </message>
    <message>
        <source>top</source>
        <comment>side of the page</comment>
        <translation>superior</translation>
    </message>
    <message>
        <source>right</source>
        <comment>side of the page</comment>
        <translation>derecho</translation>
    </message>
    <message>
        <source>bottom</source>
        <comment>side of the page</comment>
        <translation>inferior</translation>
    </message>
    <message>
        <source>%1=%2 in tolvex.ini puts part of a card %3 mm past the %4 edge of the page.</source>
        <translation>%1=%2 en tolvex.ini deja parte de un carné %3 mm fuera del borde %4 de la página.</translation>
    </message>
    <message>
        <source>%1=%2 in tolvex.ini puts part of a card %3 mm into the %4 margin that the printer %5 cannot print on.</source>
        <translation>%1=%2 en tolvex.ini deja parte de un carné %3 mm dentro del margen %4, donde la impresora %5 no puede imprimir.</translation>
    </message>
    <message>
        <source>The cards are printed as set.</source>
        <translation>Los carnés se imprimen tal como están configurados.</translation>
    </message>
    <message>
        <source>Letter sheet (5 cards)</source>
        <translation>Hoja carta (5 carnés)</translation>
    </message>
    <message>
        <source>CR80 card (85.6 × 54 mm)</source>
        <translation>Tarjeta CR80 (85,6 × 54 mm)</translation>
    </message>
    <message>
        <source>Both sides</source>
        <translation>Ambas caras</translation>
    </message>
    <message>
        <source>Front only</source>
        <translation>Solo el frente</translation>
    </message>
    <message>
        <source>Back only</source>
        <translation>Solo el reverso</translation>
    </message>
    <message>
        <source>papel=%1 in tolvex.ini is not a paper: carta or cr80</source>
        <translation>papel=%1 en tolvex.ini no es un papel: carta o cr80</translation>
    </message>
    <message>
        <source>front</source>
        <comment>side of the card</comment>
        <translation>frente</translation>
    </message>
    <message>
        <source>back</source>
        <comment>side of the card</comment>
        <translation>reverso</translation>
    </message>
    <message>
        <source>The card&apos;s %1 is %2 × %3 mm and does not fit on the %4 × %5 mm card; what fits on the card is printed.</source>
        <translation>El %1 del carné mide %2 × %3 mm y no cabe en la tarjeta de %4 × %5 mm; se imprime lo que cabe en la tarjeta.</translation>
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
    <message>
        <source>Notice</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Close the notice</source>
        <translation>Cerrar el aviso</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papel</translation>
    </message>
    <message>
        <source>Sides</source>
        <translation>Caras</translation>
    </message>
    <message>
        <source>The paper the cards are laid out on</source>
        <translation>El papel en el que se componen los carnés</translation>
    </message>
    <message>
        <source>The sides of each card printed on a card of its own</source>
        <translation>Las caras de cada carné que se imprimen en su propia tarjeta</translation>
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
        <source>Cannot write file %1: %2</source>
        <translation>No se puede escribir el archivo %1: %2</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>no es un archivo normal</translation>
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
<context>
    <name>Startup</name>
    <message>
        <source>Cannot enter the folder %1: %2</source>
        <translation>No se puede entrar en la carpeta %1: %2</translation>
    </message>
</context>
<context>
    <name>TableCheck</name>
    <message>
        <source>No journal of an interrupted change waits.</source>
        <translation>No espera ningún diario de un cambio interrumpido.</translation>
    </message>
    <message>
        <source>The journal &apos;%1&apos; waits; its change never reached the table, and --repair removes it.</source>
        <translation>Espera el diario &apos;%1&apos;; su cambio nunca llegó a la tabla, y --repair lo elimina.</translation>
    </message>
    <message>
        <source>The journal &apos;%1&apos; of an interrupted change waits; --repair undoes the change.</source>
        <translation>Espera el diario &apos;%1&apos; de un cambio interrumpido; --repair deshace el cambio.</translation>
    </message>
    <message>
        <source>The journal &apos;%1&apos; of an interrupted change waits, but another program has changed the table since (%2); --repair leaves the table as it is and keeps the journal under another name.</source>
        <translation>Espera el diario &apos;%1&apos; de un cambio interrumpido, pero otro programa ha cambiado la tabla desde entonces (%2); --repair deja la tabla como está y guarda el diario con otro nombre.</translation>
    </message>
    <message>
        <source>The journal &apos;%1&apos; of an interrupted change, written by an earlier version, waits; --repair undoes it only if the table does not read whole without it.</source>
        <translation>Espera el diario &apos;%1&apos; de un cambio interrumpido, escrito por una versión anterior; --repair lo deshace solo si la tabla no se lee completa sin él.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; waits, but it does not describe a change of the table (%2); --repair keeps it under another name without using it.</source>
        <translation>Espera &apos;%1&apos;, pero no describe un cambio de la tabla (%2); --repair lo guarda con otro nombre sin usarlo.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is in the place of the table&apos;s journal and is not a regular file; remove it before the table is written.</source>
        <translation>&apos;%1&apos; ocupa el lugar del diario de la tabla y no es un archivo normal; elimínelo antes de escribir en la tabla.</translation>
    </message>
    <message>
        <source>The journal &apos;%1&apos; waits, but it cannot be used: %2.</source>
        <translation>Espera el diario &apos;%1&apos;, pero no se puede usar: %2.</translation>
    </message>
    <message>
        <source>The table is keyed but has no primary index (.PX) beside it.</source>
        <translation>La tabla tiene clave pero no tiene a su lado un índice primario (.PX).</translation>
    </message>
    <message>
        <source>The primary index cannot be used: %1.</source>
        <translation>El índice primario no se puede usar: %1.</translation>
    </message>
    <message>
        <source>it is larger than any index of the table</source>
        <translation>es más grande que cualquier índice de la tabla</translation>
    </message>
    <message>
        <source>The primary index &apos;%1&apos; agrees with the table.</source>
        <translation>El índice primario &apos;%1&apos; concuerda con la tabla.</translation>
    </message>
    <message>
        <source>The primary index &apos;%1&apos; does not agree with the table: %2; --repair writes it anew.</source>
        <translation>El índice primario &apos;%1&apos; no concuerda con la tabla: %2; --repair lo vuelve a escribir.</translation>
    </message>
    <message>
        <source>The table &apos;%1&apos; reads whole: %2 records in %3 blocks.</source>
        <translation>La tabla &apos;%1&apos; se lee completa: %2 registros en %3 bloques.</translation>
    </message>
    <message>
        <source>The table &apos;%1&apos; cannot be written here; nothing was repaired.</source>
        <translation>La tabla &apos;%1&apos; no se puede escribir aquí; no se reparó nada.</translation>
    </message>
    <message>
        <source>The primary index &apos;%1&apos; was written anew from the table.</source>
        <translation>El índice primario &apos;%1&apos; se volvió a escribir a partir de la tabla.</translation>
    </message>
</context>
</TS>
