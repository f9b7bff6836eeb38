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
        <translation>Escribe la hoja de carnés en &lt;archivo&gt; como PDF y termina, sin ventana.</translation>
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
        <source>file</source>
        <translation>archivo</translation>
    </message>
    <message>
        <source>text</source>
        <translation>texto</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>carpeta</translation>
    </message>
    <message>
        <source>[folder]</source>
        <translation>[carpeta]</translation>
    </message>
    <message>
        <source>paper</source>
        <translation>papel</translation>
    </message>
    <message>
        <source>sides</source>
        <translation>caras</translation>
    </message>
    <message>
        <source>Run &apos;%1 --help&apos; for the options.</source>
        <translation>Ejecute &apos;%1 --help&apos; para ver las opciones.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>opción desconocida &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Falta el valor después de &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Valor inesperado después de &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 requiere un valor</translation>
    </message>
    <message>
        <source>--choose-folder asks in a window, and %1 shows none</source>
        <translation>--choose-folder pregunta en una ventana, y %1 no muestra ninguna</translation>
    </message>
    <message>
        <source>one folder at most, not %1</source>
        <translation>una carpeta como máximo, no %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a folder</source>
        <translation>&apos;%1&apos; no es una carpeta</translation>
    </message>
    <message>
        <source>%1 cannot be given with %2</source>
        <translation>%1 no se puede dar junto con %2</translation>
    </message>
    <message>
        <source>ignored %1</source>
        <translation>se omite: %1</translation>
    </message>
    <message>
        <source>ignored: %1</source>
        <translation>se omite: %1</translation>
    </message>
    <message>
        <source>ignored %1, which needs --export-pdf</source>
        <translation>se omite %1, que requiere --export-pdf</translation>
    </message>
    <message>
        <source>ignored &apos;%1&apos;, which is not a folder</source>
        <translation>se omite &apos;%1&apos;, que no es una carpeta</translation>
    </message>
    <message>
        <source>ignored &apos;%1&apos;: one folder is opened, &apos;%2&apos;</source>
        <translation>se omite &apos;%1&apos;: se abre una sola carpeta, &apos;%2&apos;</translation>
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
        <translation>Da a los estudiantes de --grade y --group, en el orden de la tabla, las imágenes de &lt;carpeta&gt; en el orden en que se tomaron, y termina, sin ventana.</translation>
    </message>
    <message>
        <source>With --import-photos: print the pairing as CSV (NEstudiante;DocIdent;foto) and write nothing.</source>
        <translation>Con --import-photos: muestra la asignación como CSV (NEstudiante;DocIdent;foto) y no escribe nada.</translation>
    </message>
    <message>
        <source>Put back the photos and photo names that the last photo import replaced, and exit.</source>
        <translation>Devuelve las fotos y los nombres de foto que reemplazó la última importación de fotos, y termina.</translation>
    </message>
    <message>
        <source>With --export-pdf: the paper, carta (the Letter sheet of five cards) or cr80 (one CR80 card of 85.6 x 54 mm per student, for a card printer: a page for the card&apos;s front, then one for its back); papel= in tolvex.ini when left out.</source>
        <translation>Con --export-pdf: el papel, carta (la hoja carta de cinco carnés) o cr80 (una tarjeta CR80 de 85,6 x 54 mm por estudiante, para una impresora de tarjetas: una página para el frente del carné y otra para su reverso); si se omite, el papel= de tolvex.ini.</translation>
    </message>
    <message>
        <source>With --export-pdf on CR80 cards: both (the default), front or back, the sides of each card printed.</source>
        <translation>Con --export-pdf en tarjetas CR80: both (ambas caras, el valor por omisión), front (el frente) o back (el reverso), las caras de cada carné que se imprimen.</translation>
    </message>
    <message>
        <source>%1 is for the card sheet; --missing-photos prints a list</source>
        <translation>%1 es para la hoja de carnés; --missing-photos imprime una lista</translation>
    </message>
    <message>
        <source>--missing-photos prints a list, not the card sheet; give it without --export-pdf</source>
        <translation>--missing-photos imprime una lista, no la hoja de carnés; úselo sin --export-pdf</translation>
    </message>
    <message>
        <source>--doc chooses the students itself; it is not given with --grade or --group</source>
        <translation>--doc elige los estudiantes por sí mismo; no se usa con --grade ni con --group</translation>
    </message>
    <message>
        <source>--doc needs identity documents separated by commas, none of them empty</source>
        <translation>--doc necesita documentos de identidad separados por comas, ninguno vacío</translation>
    </message>
    <message>
        <source>--start-at needs a place on the page: a whole number from 1</source>
        <translation>--start-at necesita una posición en la página: un número entero desde 1</translation>
    </message>
    <message>
        <source>--paper takes carta or cr80, not &apos;%1&apos;</source>
        <translation>--paper admite carta o cr80, no &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--sides takes both, front or back, not &apos;%1&apos;</source>
        <translation>--sides admite both, front o back, no &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--sides is for CR80 cards; the Letter sheet prints both sides of every card</source>
        <translation>--sides es para tarjetas CR80; la hoja carta imprime las dos caras de cada carné</translation>
    </message>
    <message>
        <source>--import-photos needs a value</source>
        <translation>--import-photos necesita un valor</translation>
    </message>
    <message>
        <source>%1 does not go with the photo import</source>
        <translation>%1 no se usa con la importación de fotos</translation>
    </message>
    <message>
        <source>--undo-import takes no other option</source>
        <translation>--undo-import no admite otras opciones</translation>
    </message>
    <message>
        <source>--import-photos needs --grade and --group</source>
        <translation>--import-photos necesita --grade y --group</translation>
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
    <message>
        <source>missing; it is qr or code128</source>
        <translation>falta; es qr o code128</translation>
    </message>
    <message>
        <source>unknown symbology &quot;%1&quot;; it is qr or code128</source>
        <translation>simbología desconocida &quot;%1&quot;; es qr o code128</translation>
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
    <message>
        <source>&apos;%1&apos; is a link to a file that does not exist</source>
        <translation>&apos;%1&apos; es un enlace a un archivo que no existe</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a link to &apos;%2&apos;, outside the tables&apos; folder</source>
        <translation>&apos;%1&apos; es un enlace a &apos;%2&apos;, fuera de la carpeta de las tablas</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be read</source>
        <translation>&apos;%1&apos; no se puede leer</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a regular file</source>
        <translation>&apos;%1&apos; no es un archivo normal</translation>
    </message>
    <message>
        <source>it is not a primary index</source>
        <translation>no es un índice primario</translation>
    </message>
    <message>
        <source>its entries are not those of the table&apos;s key</source>
        <translation>sus entradas no son las de la clave de la tabla</translation>
    </message>
    <message>
        <source>its header is damaged</source>
        <translation>su encabezado está dañado</translation>
    </message>
    <message>
        <source>index block %1 is listed wrongly</source>
        <translation>el bloque de índice %1 está mal enlistado</translation>
    </message>
    <message>
        <source>index block %1 lies beyond the end of the file</source>
        <translation>el bloque de índice %1 está más allá del final del archivo</translation>
    </message>
    <message>
        <source>index block %1 is damaged</source>
        <translation>el bloque de índice %1 está dañado</translation>
    </message>
    <message>
        <source>index block %1 counts %2 records below an entry, which holds %3</source>
        <translation>el bloque de índice %1 cuenta %2 registros bajo una entrada, que tiene %3</translation>
    </message>
    <message>
        <source>its entry %1 names block %2, the table&apos;s block %3 comes there</source>
        <translation>su entrada %1 nombra el bloque %2, pero allí va el bloque %3 de la tabla</translation>
    </message>
    <message>
        <source>block %1 holds %2 records, the index counts %3</source>
        <translation>el bloque %1 tiene %2 registros, el índice cuenta %3</translation>
    </message>
    <message>
        <source>block %1 begins with another key than the index says</source>
        <translation>el bloque %1 empieza con otra clave que la que dice el índice</translation>
    </message>
    <message>
        <source>it lists %1 blocks, the table has %2</source>
        <translation>enlista %1 bloques, la tabla tiene %2</translation>
    </message>
    <message>
        <source>The key of &apos;%1&apos; is too long for an index</source>
        <translation>La clave de &apos;%1&apos; es demasiado larga para un índice</translation>
    </message>
    <message>
        <source>The index &apos;%1&apos; is too large</source>
        <translation>El índice &apos;%1&apos; es demasiado grande</translation>
    </message>
    <message>
        <source>Table &apos;%1&apos; uses code page %2, which cannot be read here</source>
        <translation>La tabla &apos;%1&apos; usa la página de códigos %2, que aquí no se puede leer</translation>
    </message>
    <message>
        <source>Table &apos;%1&apos; has no record %2</source>
        <translation>La tabla &apos;%1&apos; no tiene el registro %2</translation>
    </message>
    <message>
        <source>Table &apos;%1&apos; has no field %2</source>
        <translation>La tabla &apos;%1&apos; no tiene el campo %2</translation>
    </message>
    <message>
        <source>Table &apos;%1&apos; has %2 fields, the record %3</source>
        <translation>La tabla &apos;%1&apos; tiene %2 campos, el registro %3</translation>
    </message>
    <message>
        <source>Cannot write table &apos;%1&apos;: its index %2; nothing was written</source>
        <translation>No se puede escribir la tabla &apos;%1&apos;: su índice %2; no se escribió nada</translation>
    </message>
    <message>
        <source>Cannot write table &apos;%1&apos;: its index &apos;%2&apos; cannot be opened</source>
        <translation>No se puede escribir la tabla &apos;%1&apos;: su índice &apos;%2&apos; no se puede abrir</translation>
    </message>
    <message>
        <source>The structure of table &apos;%1&apos; has changed; nothing was written</source>
        <translation>La estructura de la tabla &apos;%1&apos; ha cambiado; no se escribió nada</translation>
    </message>
    <message>
        <source>Cannot read table &apos;%1&apos;</source>
        <translation>No se puede leer la tabla &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Table &apos;%1&apos; is full</source>
        <translation>La tabla &apos;%1&apos; está llena</translation>
    </message>
    <message>
        <source>Table &apos;%1&apos; is damaged: %2</source>
        <translation>La tabla &apos;%1&apos; está dañada: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a Paradox data file</source>
        <translation>&apos;%1&apos; no es un archivo de datos Paradox</translation>
    </message>
    <message>
        <source>the file is shorter than its header</source>
        <translation>el archivo es más corto que su encabezado</translation>
    </message>
    <message>
        <source>a record is larger than a block</source>
        <translation>un registro es más grande que un bloque</translation>
    </message>
    <message>
        <source>Table &apos;%1&apos; is encrypted</source>
        <translation>La tabla &apos;%1&apos; está cifrada</translation>
    </message>
    <message>
        <source>bad field count</source>
        <translation>número de campos incorrecto</translation>
    </message>
    <message>
        <source>bad key field count</source>
        <translation>número de campos de la clave incorrecto</translation>
    </message>
    <message>
        <source>the field list does not fit in the header</source>
        <translation>la lista de campos no cabe en el encabezado</translation>
    </message>
    <message>
        <source>unknown field type %1</source>
        <translation>tipo de campo desconocido %1</translation>
    </message>
    <message>
        <source>bad size of field %1</source>
        <translation>tamaño incorrecto del campo %1</translation>
    </message>
    <message>
        <source>the fields add up to %1 bytes, the header&apos;s record size is %2</source>
        <translation>los campos suman %1 bytes, el tamaño de registro del encabezado es %2</translation>
    </message>
    <message>
        <source>the field names do not fit in the header</source>
        <translation>los nombres de los campos no caben en el encabezado</translation>
    </message>
    <message>
        <source>A table needs 1 to 255 fields</source>
        <translation>Una tabla necesita de 1 a 255 campos</translation>
    </message>
    <message>
        <source>Bad number of key fields</source>
        <translation>Número de campos de la clave incorrecto</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; has a bad size</source>
        <translation>El campo &apos;%1&apos; tiene un tamaño incorrecto</translation>
    </message>
    <message>
        <source>The record is too large</source>
        <translation>El registro es demasiado grande</translation>
    </message>
    <message>
        <source>The field list is too long</source>
        <translation>La lista de campos es demasiado larga</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid value for field &apos;%2&apos;</source>
        <translation>&apos;%1&apos; no es un valor válido para el campo &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; cannot hold the value %2</source>
        <translation>El campo &apos;%1&apos; no puede guardar el valor %2</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; can hold at most %2 characters</source>
        <translation>El campo &apos;%1&apos; puede guardar como máximo %2 caracteres</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; can hold at most %2 bytes</source>
        <translation>El campo &apos;%1&apos; puede guardar como máximo %2 bytes</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos;: writing blob values is not supported</source>
        <translation>Campo &apos;%1&apos;: no se pueden escribir valores binarios</translation>
    </message>
    <message>
        <source>Cannot read table &apos;%1&apos;: %2</source>
        <translation>No se puede leer la tabla &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be opened: %2</source>
        <translation>&apos;%1&apos; no se puede abrir: %2</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes, the change left it with %3 or %4</source>
        <translation>%1 tiene %2 bytes, el cambio lo dejó con %3 o %4</translation>
    </message>
    <message>
        <source>%1 holds other bytes at %2</source>
        <translation>%1 tiene otros bytes en %2</translation>
    </message>
    <message>
        <source>Cannot write table &apos;%1&apos;: %2</source>
        <translation>No se puede escribir la tabla &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>%1 bytes, more than the table and its index hold</source>
        <translation>%1 bytes, más de lo que tienen la tabla y su índice</translation>
    </message>
    <message>
        <source>not a journal of this program</source>
        <translation>no es un diario de este programa</translation>
    </message>
    <message>
        <source>not a change that a table&apos;s change makes</source>
        <translation>no es un cambio que haga un cambio de la tabla</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes, the journal %3</source>
        <translation>%1 tiene %2 bytes, el diario %3</translation>
    </message>
    <message>
        <source>Cannot write table &apos;%1&apos;: cannot remove &apos;%2&apos;: %3</source>
        <translation>No se puede escribir la tabla &apos;%1&apos;: no se puede borrar &apos;%2&apos;: %3</translation>
    </message>
    <message>
        <source>Cannot write table &apos;%1&apos;: cannot rename &apos;%2&apos;: %3</source>
        <translation>No se puede escribir la tabla &apos;%1&apos;: no se puede cambiar el nombre de &apos;%2&apos;: %3</translation>
    </message>
    <message>
        <source>Cannot write table &apos;%1&apos;: cannot create &apos;%2&apos;: %3</source>
        <translation>No se puede escribir la tabla &apos;%1&apos;: no se puede crear &apos;%2&apos;: %3</translation>
    </message>
    <message>
        <source>Cannot create table &apos;%1&apos;</source>
        <translation>No se puede crear la tabla &apos;%1&apos;</translation>
    </message>
    <message>
        <source>the file is truncated (the header counts %1 blocks, the file holds %2)</source>
        <translation>el archivo está cortado (el encabezado cuenta %1 bloques, el archivo tiene %2)</translation>
    </message>
    <message>
        <source>the header counts %1 records, more than its %2 blocks can hold</source>
        <translation>el encabezado cuenta %1 registros, más de los que caben en sus %2 bloques</translation>
    </message>
    <message>
        <source>the first block (%1) or last block (%2) lies outside the %3 blocks</source>
        <translation>el primer bloque (%1) o el último (%2) está fuera de los %3 bloques</translation>
    </message>
    <message>
        <source>the first free block (%1) lies outside the %2 blocks</source>
        <translation>el primer bloque libre (%1) está fuera de los %2 bloques</translation>
    </message>
    <message>
        <source>block %1 of the chain lies outside the %2 blocks the header counts</source>
        <translation>el bloque %1 de la cadena está fuera de los %2 bloques que cuenta el encabezado</translation>
    </message>
    <message>
        <source>the block chain has a loop</source>
        <translation>la cadena de bloques forma un ciclo</translation>
    </message>
    <message>
        <source>the file is truncated (block %1 is cut short)</source>
        <translation>el archivo está cortado (el bloque %1 está incompleto)</translation>
    </message>
    <message>
        <source>a block holds more records than fit in it</source>
        <translation>un bloque tiene más registros de los que caben en él</translation>
    </message>
    <message>
        <source>the header counts %1 records, the blocks hold %2</source>
        <translation>el encabezado cuenta %1 registros, los bloques tienen %2</translation>
    </message>
    <message>
        <source>the header names block %1 as the last, the chain ends at block %2</source>
        <translation>el encabezado nombra el bloque %1 como el último, la cadena termina en el bloque %2</translation>
    </message>
    <message>
        <source>The table is full</source>
        <translation>La tabla está llena</translation>
    </message>
    <message>
        <source>Cannot open table &apos;%1&apos;: %2</source>
        <translation>No se puede abrir la tabla &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Cannot open table &apos;%1&apos;: not a regular file</source>
        <translation>No se puede abrir la tabla &apos;%1&apos;: no es un archivo normal</translation>
    </message>
    <message>
        <source>Table &apos;%1&apos; is locked by another user</source>
        <translation>La tabla &apos;%1&apos; está bloqueada por otro usuario</translation>
    </message>
    <message>
        <source>Cannot open blob file: %1</source>
        <translation>No se puede abrir el archivo de memos: %1</translation>
    </message>
    <message>
        <source>Cannot open blob file &apos;%1&apos;: %2</source>
        <translation>No se puede abrir el archivo de memos &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Blob file &apos;%1&apos; is damaged</source>
        <translation>El archivo de memos &apos;%1&apos; está dañado</translation>
    </message>
    <message>
        <source>Cannot read blob file &apos;%1&apos;</source>
        <translation>No se puede leer el archivo de memos &apos;%1&apos;</translation>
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
        <source>codigo=%1 in tolvex.ini is not qr, code128 or ninguno</source>
        <translation>codigo=%1 en tolvex.ini no es qr, code128 ni ninguno</translation>
    </message>
    <message>
        <source>codigoCampo=%1 in tolvex.ini is not a field of the table %2</source>
        <translation>codigoCampo=%1 en tolvex.ini no es un campo de la tabla %2</translation>
    </message>
    <message numerus="yes">
        <source>%n card(s) went without the student&apos;s photo (no IdFoto, no such file in imagenes, or not a picture): their frame is left white.</source>
        <translation>
            <numerusform>%n carné quedó sin la foto del estudiante (sin IdFoto, sin el archivo en imagenes o no es una imagen): su marco queda en blanco.</numerusform>
            <numerusform>%n carnés quedaron sin la foto del estudiante (sin IdFoto, sin el archivo en imagenes o no es una imagen): su marco queda en blanco.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1=%2 in tolvex.ini is not a shift in millimetres between -%3 and %3</source>
        <translation>%1=%2 en tolvex.ini no es un desplazamiento en milímetros entre -%3 y %3</translation>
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
        <source>Printed to %1</source>
        <translation>Impreso en %1</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Guardado en %1</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Exportado en %1</translation>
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
        <source>The font %1 has no TrueType outlines to embed in a PDF</source>
        <translation>La fuente %1 no tiene contornos TrueType que se puedan incluir en un PDF</translation>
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
    <message numerus="yes">
        <source>A page holds %n card(s): there is no place %1 to start in</source>
        <translation>
            <numerusform>Una página lleva %n carné: no hay una posición %1 en la que empezar</numerusform>
            <numerusform>Una página lleva %n carnés: no hay una posición %1 en la que empezar</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot make a %1 code of &quot;%2&quot;: %3</source>
        <translation>No se puede hacer un código %1 de &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>Cannot write the PDF over %1, a file that the program reads</source>
        <translation>No se puede escribir el PDF sobre %1, un archivo que el programa lee</translation>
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
<context>
    <name>SampleSchool</name>
    <message>
        <source>Writes a sample school folder: student table, photos, crest, signature, settings.</source>
        <translation>Escribe la carpeta de un colegio de muestra: tabla de estudiantes, fotos, escudo, firma, configuración.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Muestra esta ayuda y termina.</translation>
    </message>
    <message>
        <source>Folder to write the school into.</source>
        <translation>Carpeta en la que se escribe el colegio.</translation>
    </message>
    <message>
        <source>Generate N students in classes of about forty, instead of the sixty-student demonstration school.</source>
        <translation>Genera N estudiantes en cursos de unos cuarenta, en lugar del colegio de demostración de sesenta estudiantes.</translation>
    </message>
    <message>
        <source>Make every student&apos;s photo a file of its own of about K KB.</source>
        <translation>Hace de la foto de cada estudiante un archivo propio de unos K KB.</translation>
    </message>
    <message>
        <source>Also write the students&apos; names, identity documents, grades and groups to FILE as CSV, for label programs.</source>
        <translation>Escribe además los nombres, documentos de identidad, grados y grupos de los estudiantes en ARCHIVO como CSV, para programas de etiquetas.</translation>
    </message>
    <message>
        <source>--%1 needs a whole number of at least 1</source>
        <translation>--%1 requiere un número entero de al menos 1</translation>
    </message>
    <message>
        <source>Usage: %1 [options] OUTDIR</source>
        <translation>Uso: %1 [opciones] CARPETA</translation>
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
        <source>unknown option &apos;%1&apos;</source>
        <translation>opción desconocida &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Run &apos;%1 --help&apos; for the options.</source>
        <translation>Ejecute &apos;%1 --help&apos; para ver las opciones.</translation>
    </message>
    <message>
        <source>OUTDIR</source>
        <translation>CARPETA</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>ARCHIVO</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Tolvex Help</source>
        <translation>Ayuda de Tolvex</translation>
    </message>
    <message>
        <source>About Tolvex</source>
        <translation>Acerca de Tolvex</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Tolvex %1&lt;/h3&gt;&lt;p&gt;Student identity cards from the school&apos;s register.&lt;/p&gt;&lt;p&gt;Licence: the program has no published licence yet; it is for the use of the school office it was written for. Ask the developers before passing it on.&lt;/p&gt;&lt;p&gt;Libraries: Qt %2, pxlib, libjpeg-turbo, libuemf, CUPS; fonts: Liberation, Wine&apos;s Tahoma and MS Sans Serif.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Tolvex %1&lt;/h3&gt;&lt;p&gt;Carnés estudiantiles a partir del registro del colegio.&lt;/p&gt;&lt;p&gt;Licencia: el programa aún no tiene una licencia publicada; es para el uso de la secretaría del colegio para la que se escribió. Consulte a los desarrolladores antes de cederlo.&lt;/p&gt;&lt;p&gt;Bibliotecas: Qt %2, pxlib, libjpeg-turbo, libuemf, CUPS; fuentes: Liberation, Tahoma y MS Sans Serif de Wine.&lt;/p&gt;</translation>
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
    <name>ImportRecord</name>
    <message>
        <source>The record of the last photo import is damaged</source>
        <translation>El registro de la última importación de fotos está dañado</translation>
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
    <name>TDBGrid</name>
    <message>
        <source>current record, editing</source>
        <translation>registro actual, en edición</translation>
    </message>
    <message>
        <source>current record, new</source>
        <translation>registro actual, nuevo</translation>
    </message>
    <message>
        <source>current record</source>
        <translation>registro actual</translation>
    </message>
</context>
<context>
    <name>StrToInt</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; no es un número entero válido</translation>
    </message>
</context>
<context>
    <name>CodePage</name>
    <message>
        <source>Code page %1 is not available</source>
        <translation>La página de códigos %1 no está disponible</translation>
    </message>
    <message>
        <source>The character &apos;%1&apos; cannot be stored in code page %2</source>
        <translation>El carácter &apos;%1&apos; no se puede guardar en la página de códigos %2</translation>
    </message>
</context>
<context>
    <name>ExceptionGuard</name>
    <message>
        <source>Out of memory</source>
        <translation>Memoria insuficiente</translation>
    </message>
</context>
<context>
    <name>FieldValue</name>
    <message>
        <source>%1 is not a valid value for field &apos;%2&apos;. The allowed range is %3 to %4</source>
        <translation>%1 no es un valor válido para el campo &apos;%2&apos;. El rango permitido es de %3 a %4</translation>
    </message>
    <message>
        <source>Value &apos;%1&apos; is too long for field &apos;%2&apos; (at most %3 characters)</source>
        <translation>El valor &apos;%1&apos; es demasiado largo para el campo &apos;%2&apos; (como máximo %3 caracteres)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; no es un número entero válido</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>&apos;%1&apos; no es un número decimal válido</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid BCD value</source>
        <translation>&apos;%1&apos; no es un valor BCD válido</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid boolean value</source>
        <translation>&apos;%1&apos; no es un valor lógico válido</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date</source>
        <translation>&apos;%1&apos; no es una fecha válida</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid time</source>
        <translation>&apos;%1&apos; no es una hora válida</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date and time</source>
        <translation>&apos;%1&apos; no es una fecha y hora válidas</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; cannot be assigned a text</source>
        <translation>Al campo &apos;%1&apos; no se le puede asignar un texto</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; cannot be assigned a whole number</source>
        <translation>Al campo &apos;%1&apos; no se le puede asignar un número entero</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; cannot be assigned a value of type %2</source>
        <translation>Al campo &apos;%1&apos; no se le puede asignar un valor de tipo %2</translation>
    </message>
</context>
<context>
    <name>TTable</name>
    <message>
        <source>Cannot perform this operation on a closed dataset</source>
        <translation>No se puede realizar esta operación con la tabla cerrada</translation>
    </message>
    <message>
        <source>Cannot modify a read-only dataset</source>
        <translation>No se puede modificar una tabla de solo lectura</translation>
    </message>
    <message>
        <source>Record/Key deleted.</source>
        <translation>El registro o la clave fue eliminado.</translation>
    </message>
    <message>
        <source>Dataset not in edit or insert mode</source>
        <translation>La tabla no está en modo de edición ni de inserción</translation>
    </message>
    <message>
        <source>No storage for table %1</source>
        <translation>La tabla %1 no tiene almacenamiento</translation>
    </message>
    <message>
        <source>Field index out of range (%1)</source>
        <translation>Índice de campo fuera de rango (%1)</translation>
    </message>
    <message>
        <source>Cannot perform this operation on an empty dataset</source>
        <translation>No se puede realizar esta operación con una tabla vacía</translation>
    </message>
    <message>
        <source>The table of the chosen records is gone</source>
        <translation>La tabla de los registros elegidos ya no existe</translation>
    </message>
    <message>
        <source>The chosen student in row %1 is no longer in view</source>
        <translation>El estudiante elegido en la fila %1 ya no está en la vista</translation>
    </message>
</context>
<context>
    <name>TPicture</name>
    <message>
        <source>Bitmap image is not valid</source>
        <translation>La imagen de mapa de bits no es válida</translation>
    </message>
    <message>
        <source>Icon image is not valid</source>
        <translation>La imagen de icono no es válida</translation>
    </message>
    <message>
        <source>Metafile is not valid</source>
        <translation>El metarchivo no es válido</translation>
    </message>
    <message>
        <source>Picture is too large (%1 x %2 pixels)</source>
        <translation>La imagen es demasiado grande (%1 x %2 píxeles)</translation>
    </message>
    <message>
        <source>no picture in the file</source>
        <translation>el archivo no contiene ninguna imagen</translation>
    </message>
</context>
</TS>
