<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>DesktopWords</name>
    <message>
        <source>Linux lets the app read a drive when the drive&apos;s folders let your user in.</source>
        <translation>Linux lässt die App ein Laufwerk lesen, wenn dessen Ordner Ihren Benutzer hineinlassen.</translation>
    </message>
    <message>
        <source>1. Click Drives. The drive that wouldn&apos;t open says who owns its folder and what its permissions are.</source>
        <translation>1. Klicken Sie auf „Laufwerke“. Beim Laufwerk, das sich nicht öffnen ließ, steht, wem sein Ordner gehört und welche Zugriffsrechte er hat.</translation>
    </message>
    <message>
        <source>2. Give your user read access: ask the drive&apos;s owner, or change the folder&apos;s permissions in the file manager&apos;s Properties, or with chmod in a terminal.</source>
        <translation>2. Geben Sie Ihrem Benutzer Leserechte: Fragen Sie den Besitzer des Laufwerks, oder ändern Sie die Zugriffsrechte des Ordners in den Eigenschaften der Dateiverwaltung oder mit chmod im Terminal.</translation>
    </message>
    <message>
        <source>3. Come back and click Look Again.</source>
        <translation>3. Kommen Sie zurück und klicken Sie auf „Erneut durchsuchen“.</translation>
    </message>
    <message>
        <source>This Computer</source>
        <translation>Dieser Computer</translation>
    </message>
    <message>
        <source>Untick a drive in Drives to leave it out. To remove an old drive, right-click it and choose Forget This Drive.</source>
        <translation>Entfernen Sie unter „Laufwerke“ das Häkchen bei einem Laufwerk, um es auszulassen. Um ein altes Laufwerk zu entfernen, klicken Sie es mit der rechten Maustaste an und wählen Sie „Dieses Laufwerk vergessen“.</translation>
    </message>
    <message>
        <source>Connect works for a NAS the app has seen before. GVfs handles the login, as the file manager does.</source>
        <translation>„Verbinden“ funktioniert bei einem NAS, das die App schon kennt. Die Anmeldung übernimmt GVfs, wie bei der Dateiverwaltung.</translation>
    </message>
    <message>
        <source>It keeps a list of names, sizes, dates and camera models on this computer. It sends nothing over the internet.</source>
        <translation>Sie führt auf diesem Computer eine Liste mit Namen, Größen, Daten und Kameramodellen. Sie sendet nichts ins Internet.</translation>
    </message>
    <message>
        <source>NAS passwords stay with GVfs, in your desktop&apos;s keyring.</source>
        <translation>NAS-Passwörter bleiben bei GVfs, im Schlüsselbund Ihrer Arbeitsumgebung.</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t let you in: it belongs to %2 (group %3), with permissions %4. Ask its owner for access, or change its permissions, then Look Again</source>
        <translation>%1 lässt Sie nicht hinein: Der Ordner gehört %2 (Gruppe %3) und hat die Zugriffsrechte %4. Bitten Sie den Besitzer um Zugriff oder ändern Sie die Zugriffsrechte, und wählen Sie dann „Erneut durchsuchen“</translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation>In Dateien zeigen</translation>
    </message>
    <message>
        <source>Show the raw in Files</source>
        <translation>Die Raw-Datei in Dateien zeigen</translation>
    </message>
    <message>
        <source>Show in Dolphin</source>
        <translation>In Dolphin zeigen</translation>
    </message>
    <message>
        <source>Show the raw in Dolphin</source>
        <translation>Die Raw-Datei in Dolphin zeigen</translation>
    </message>
    <message>
        <source>Show in Thunar</source>
        <translation>In Thunar zeigen</translation>
    </message>
    <message>
        <source>Show the raw in Thunar</source>
        <translation>Die Raw-Datei in Thunar zeigen</translation>
    </message>
    <message>
        <source>Show in Nemo</source>
        <translation>In Nemo zeigen</translation>
    </message>
    <message>
        <source>Show the raw in Nemo</source>
        <translation>Die Raw-Datei in Nemo zeigen</translation>
    </message>
    <message>
        <source>Show in Caja</source>
        <translation>In Caja zeigen</translation>
    </message>
    <message>
        <source>Show the raw in Caja</source>
        <translation>Die Raw-Datei in Caja zeigen</translation>
    </message>
    <message>
        <source>Show in PCManFM-Qt</source>
        <translation>In PCManFM-Qt zeigen</translation>
    </message>
    <message>
        <source>Show the raw in PCManFM-Qt</source>
        <translation>Die Raw-Datei in PCManFM-Qt zeigen</translation>
    </message>
    <message>
        <source>Show in PCManFM</source>
        <translation>In PCManFM zeigen</translation>
    </message>
    <message>
        <source>Show the raw in PCManFM</source>
        <translation>Die Raw-Datei in PCManFM zeigen</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Im Finder zeigen</translation>
    </message>
    <message>
        <source>Show the raw in Finder</source>
        <translation>Die Raw-Datei im Finder zeigen</translation>
    </message>
    <message>
        <source>This Mac</source>
        <translation>Dieser Mac</translation>
    </message>
    <message>
        <source>Untick a drive in Drives to leave it out. To remove an old drive, Control-click it and choose Forget This Drive.</source>
        <translation>Entfernen Sie unter „Laufwerke“ das Häkchen bei einem Laufwerk, um es auszulassen. Um ein altes Laufwerk zu entfernen, klicken Sie es bei gedrückter ctrl-Taste an und wählen Sie „Dieses Laufwerk vergessen“.</translation>
    </message>
    <message>
        <source>Connect works for a NAS the app has seen before. macOS handles the login.</source>
        <translation>„Verbinden“ funktioniert bei einem NAS, das die App schon kennt. Die Anmeldung übernimmt macOS.</translation>
    </message>
    <message>
        <source>It keeps a list of names, sizes, dates and camera models on this Mac. It sends nothing over the internet.</source>
        <translation>Sie führt auf diesem Mac eine Liste mit Namen, Größen, Daten und Kameramodellen. Sie sendet nichts ins Internet.</translation>
    </message>
    <message>
        <source>NAS passwords stay in your Mac&apos;s Keychain.</source>
        <translation>NAS-Passwörter bleiben im Schlüsselbund Ihres Mac.</translation>
    </message>
    <message>
        <source>macOS hasn&apos;t let this app in</source>
        <translation>macOS hat dieser App den Zugriff nicht erlaubt</translation>
    </message>
    <message>
        <source>macOS asks before it lets any app read your drives.</source>
        <translation>macOS fragt, bevor es einer App erlaubt, Ihre Laufwerke zu lesen.</translation>
    </message>
    <message>
        <source>1. Click Drives, then Open Settings beside the drive.</source>
        <translation>1. Klicken Sie auf „Laufwerke“ und dann neben dem Laufwerk auf „Einstellungen öffnen“.</translation>
    </message>
    <message>
        <source>2. Find Tolvane and turn on Network Volumes, Removable Volumes or the folder it needs.</source>
        <translation>2. Suchen Sie Tolvane und schalten Sie „Netzwerkvolumes“, „Wechselmedien“ oder den benötigten Ordner ein.</translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation>Einstellungen öffnen</translation>
    </message>
    <message>
        <source>Turn on Network Volumes for Tolvane, then Look Again</source>
        <translation>Schalten Sie „Netzwerkvolumes“ für Tolvane ein und wählen Sie dann „Erneut durchsuchen“</translation>
    </message>
    <message>
        <source>Turn on Removable Volumes for Tolvane, then Look Again</source>
        <translation>Schalten Sie „Wechselmedien“ für Tolvane ein und wählen Sie dann „Erneut durchsuchen“</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>In der Dateiverwaltung zeigen</translation>
    </message>
    <message>
        <source>Show the raw in the file manager</source>
        <translation>Die Raw-Datei in der Dateiverwaltung zeigen</translation>
    </message>
</context>
<context>
    <name>Wording</name>
    <message>
        <source>January</source>
        <translation>Januar</translation>
    </message>
    <message>
        <source>February</source>
        <translation>Februar</translation>
    </message>
    <message>
        <source>March</source>
        <translation>März</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>Juni</translation>
    </message>
    <message>
        <source>July</source>
        <translation>Juli</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>October</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>December</source>
        <translation>Dezember</translation>
    </message>
    <message>
        <source>%1 %2 %3, %4:%5:%6</source>
        <comment>day, month, year, hours, minutes, seconds</comment>
        <translation>%1. %2 %3, %4:%5:%6</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Byte</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2 %3</source>
        <comment>day, month, year</comment>
        <translation>%1. %2 %3</translation>
    </message>
</context>
<context>
    <name>Words</name>
    <message>
        <source>Same frame number, same capture time</source>
        <translation>Gleiche Bildnummer, gleiche Aufnahmezeit</translation>
    </message>
    <message>
        <source>Renamed, but taken at the same moment to the fraction of a second</source>
        <translation>Umbenannt, aber auf den Sekundenbruchteil im selben Moment aufgenommen</translation>
    </message>
    <message>
        <source>Renamed, but taken in the same second</source>
        <translation>Umbenannt, aber in derselben Sekunde aufgenommen</translation>
    </message>
    <message numerus="yes">
        <source>Same frame number, clock moved by %n h</source>
        <comment>the camera&apos;s clock was off by whole hours</comment>
        <translation>
            <numerusform>Gleiche Bildnummer, Kamerauhr um %n Stunde verstellt</numerusform>
            <numerusform>Gleiche Bildnummer, Kamerauhr um %n Stunden verstellt</numerusform>
        </translation>
    </message>
    <message>
        <source>Same frame number and day</source>
        <translation>Gleiche Bildnummer und gleicher Tag</translation>
    </message>
    <message>
        <source>Same frame number and day. The capture time couldn&apos;t be read</source>
        <translation>Gleiche Bildnummer und gleicher Tag. Die Aufnahmezeit ließ sich nicht lesen</translation>
    </message>
    <message>
        <source>Same frame number. The capture time couldn&apos;t be read</source>
        <translation>Gleiche Bildnummer. Die Aufnahmezeit ließ sich nicht lesen</translation>
    </message>
    <message>
        <source>Same frame number. The JPEG has no capture time, so check it by eye</source>
        <translation>Gleiche Bildnummer. Das JPEG hat keine Aufnahmezeit, vergleichen Sie also selbst</translation>
    </message>
    <message>
        <source>The export keeps the raw&apos;s name</source>
        <translation>Der Export nennt den Namen der Raw-Datei</translation>
    </message>
    <message>
        <source>Same frame number, but another camera maker writes this kind of raw</source>
        <translation>Gleiche Bildnummer, aber diese Art Raw-Datei schreibt ein anderer Kamerahersteller</translation>
    </message>
    <message>
        <source>Looks like the same picture; nothing else to go on</source>
        <translation>Sieht aus wie dasselbe Bild; sonst gibt es keine Anhaltspunkte</translation>
    </message>
    <message>
        <source>This is a small DNG, not the full raw. %1</source>
        <comment>followed by the reason</comment>
        <translation>Das ist ein kleines DNG, nicht die volle Raw-Datei. %1</translation>
    </message>
    <message>
        <source>Unknown drive</source>
        <translation>Unbekanntes Laufwerk</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t let you in: %2</source>
        <comment>a folder, the system&apos;s reason</comment>
        <translation>%1 lässt Sie nicht hinein: %2</translation>
    </message>
    <message>
        <source>It wouldn&apos;t open: %1</source>
        <comment>the system&apos;s reason</comment>
        <translation>Es ließ sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>It stopped answering part way through. Look again</source>
        <translation>Es hat mittendrin aufgehört zu antworten. Suchen Sie erneut</translation>
    </message>
    <message>
        <source>Disconnected part way through</source>
        <translation>Mittendrin getrennt</translation>
    </message>
    <message>
        <source>%1: %2 couldn&apos;t be looked through: %3</source>
        <comment>file, folder, the system&apos;s reason</comment>
        <translation>%1: %2 ließ sich nicht durchsehen: %3</translation>
    </message>
    <message>
        <source>%1: it couldn&apos;t be opened: %2</source>
        <comment>file, the system&apos;s reason</comment>
        <translation>%1: Die Datei ließ sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>%1: it couldn&apos;t be read: %2</source>
        <comment>file, the system&apos;s reason</comment>
        <translation>%1: Die Datei ließ sich nicht lesen: %2</translation>
    </message>
    <message>
        <source>%1: it isn&apos;t a regular file</source>
        <translation>%1: Das ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1: the copy couldn&apos;t be made in %2: %3</source>
        <comment>file, folder, the system&apos;s reason</comment>
        <translation>%1: Die Kopie ließ sich in %2 nicht anlegen: %3</translation>
    </message>
    <message>
        <source>%1: it couldn&apos;t be copied into %2: %3</source>
        <comment>file, folder, the system&apos;s reason</comment>
        <translation>%1: Die Datei ließ sich nicht nach %2 kopieren: %3</translation>
    </message>
    <message>
        <source>%1: the copy&apos;s attributes couldn&apos;t be set: %2</source>
        <comment>file, the system&apos;s reason</comment>
        <translation>%1: Die Eigenschaften der Kopie ließen sich nicht setzen: %2</translation>
    </message>
    <message>
        <source>%1: the copy couldn&apos;t be written out in %2: %3</source>
        <comment>file, folder, the system&apos;s reason</comment>
        <translation>%1: Die Kopie ließ sich in %2 nicht fertig schreiben: %3</translation>
    </message>
    <message>
        <source>%1: the copy didn&apos;t match, so it was thrown away</source>
        <translation>%1: Die Kopie stimmte nicht überein und wurde verworfen</translation>
    </message>
    <message>
        <source>%1: the copy couldn&apos;t be named %2: %3</source>
        <comment>file, new name, the system&apos;s reason</comment>
        <translation>%1: Die Kopie ließ sich nicht %2 nennen: %3</translation>
    </message>
    <message numerus="yes">
        <source>%Ln copied and checked.</source>
        <translation>
            <numerusform>%Ln kopiert und geprüft.</numerusform>
            <numerusform>%Ln kopiert und geprüft.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln already there.</source>
        <translation>
            <numerusform>%Ln war schon da.</numerusform>
            <numerusform>%Ln waren schon da.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped; %Ln not copied.</source>
        <translation>
            <numerusform>Angehalten; %Ln nicht kopiert.</numerusform>
            <numerusform>Angehalten; %Ln nicht kopiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln failed:</source>
        <translation>
            <numerusform>%Ln fehlgeschlagen:</numerusform>
            <numerusform>%Ln fehlgeschlagen:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln under other names:</source>
        <translation>
            <numerusform>%Ln unter anderem Namen:</numerusform>
            <numerusform>%Ln unter anderen Namen:</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 as %2</source>
        <comment>a raw, the name it has in the folder</comment>
        <translation>%1 als %2</translation>
    </message>
    <message>
        <source>Copying %1 of %2</source>
        <translation>Kopiere %1 von %2</translation>
    </message>
    <message>
        <source>The index wouldn&apos;t open: %1</source>
        <translation>Der Index ließ sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>It isn&apos;t there any more. Looking again.</source>
        <translation>Die Datei ist nicht mehr da. Es wird erneut gesucht.</translation>
    </message>
    <message>
        <source>Every raw on the connected drives has been checked, or everything was found.</source>
        <translation>Jede Raw-Datei auf den angeschlossenen Laufwerken wurde geprüft, oder alles wurde gefunden.</translation>
    </message>
    <message>
        <source>Nothing on the connected drives looks like it.</source>
        <translation>Nichts auf den angeschlossenen Laufwerken sieht so aus.</translation>
    </message>
    <message>
        <source>%1 wouldn&apos;t connect: %2</source>
        <comment>a share, the desktop&apos;s reason</comment>
        <translation>%1 ließ sich nicht verbinden: %2</translation>
    </message>
    <message>
        <source>That&apos;s already a raw. Drop the JPEG instead.</source>
        <translation>Das ist schon eine Raw-Datei. Legen Sie stattdessen das JPEG ab.</translation>
    </message>
    <message>
        <source>No pictures in there. Drop a JPEG.</source>
        <translation>Darin sind keine Bilder. Legen Sie ein JPEG ab.</translation>
    </message>
    <message numerus="yes">
        <source>Only the first %L1 pictures were taken; %Ln more were left out.</source>
        <translation>
            <numerusform>Nur die ersten %L1 Bilder wurden übernommen; %Ln weiteres wurde ausgelassen.</numerusform>
            <numerusform>Nur die ersten %L1 Bilder wurden übernommen; %Ln weitere wurden ausgelassen.</numerusform>
        </translation>
    </message>
    <message>
        <source>It isn&apos;t answering</source>
        <translation>Es antwortet nicht</translation>
    </message>
    <message>
        <source>%1: %2 isn&apos;t answering</source>
        <comment>file, a share</comment>
        <translation>%1: %2 antwortet nicht</translation>
    </message>
    <message numerus="yes">
        <source>connect %1 for %Ln more</source>
        <comment>a share</comment>
        <translation>
            <numerusform>verbinden Sie %1 für %Ln weitere</numerusform>
            <numerusform>verbinden Sie %1 für %Ln weitere</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>plug in %1 for %Ln more</source>
        <comment>a drive</comment>
        <translation>
            <numerusform>schließen Sie %1 für %Ln weitere an</numerusform>
            <numerusform>schließen Sie %1 für %Ln weitere an</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>connect %1 for %Ln raws</source>
        <comment>a share</comment>
        <translation>
            <numerusform>verbinden Sie %1 für %Ln Raw-Datei</numerusform>
            <numerusform>verbinden Sie %1 für %Ln Raw-Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>plug in %1 for %Ln raws</source>
        <comment>a drive</comment>
        <translation>
            <numerusform>schließen Sie %1 für %Ln Raw-Datei an</numerusform>
            <numerusform>schließen Sie %1 für %Ln Raw-Dateien an</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <comment>the last two of a list</comment>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>two of a list</comment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1.</source>
        <comment>a sentence</comment>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1 isn&apos;t answering.</source>
        <comment>a share</comment>
        <translation>%1 antwortet nicht.</translation>
    </message>
    <message>
        <source>%1 isn&apos;t answering, so what was dropped from it was left out.</source>
        <comment>a share</comment>
        <translation>%1 antwortet nicht; was von dort abgelegt wurde, wurde ausgelassen.</translation>
    </message>
    <message>
        <source>Can&apos;t read %1: %2</source>
        <comment>a path, the system&apos;s reason</comment>
        <translation>%1 lässt sich nicht lesen: %2</translation>
    </message>
    <message>
        <source>The index was made by a newer version of Tolvane, which this one can&apos;t read</source>
        <translation>Der Index stammt von einer neueren Version von Tolvane, die diese nicht lesen kann</translation>
    </message>
    <message>
        <source>the disk it is on is full</source>
        <comment>the index</comment>
        <translation>der Datenträger, auf dem er liegt, ist voll</translation>
    </message>
    <message>
        <source>the folder %1 can&apos;t be written (%2)</source>
        <comment>the system&apos;s reason</comment>
        <translation>in den Ordner %1 kann nicht geschrieben werden (%2)</translation>
    </message>
    <message>
        <source>the file %1 can&apos;t be written (%2)</source>
        <comment>the system&apos;s reason</comment>
        <translation>die Datei %1 lässt sich nicht schreiben (%2)</translation>
    </message>
    <message>
        <source>%1 is not an index, nor any SQLite file; it was left as it is</source>
        <translation>%1 ist weder ein Index noch überhaupt eine SQLite-Datei; die Datei blieb, wie sie ist</translation>
    </message>
    <message>
        <source>The index at %1 is damaged and can&apos;t be set aside: %2</source>
        <comment>the system&apos;s reason</comment>
        <translation>Der Index unter %1 ist beschädigt und lässt sich nicht beiseitelegen: %2</translation>
    </message>
    <message>
        <source>it can&apos;t be written</source>
        <comment>the index</comment>
        <translation>er lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <comment>the index</comment>
        <translation>er ist beschädigt</translation>
    </message>
    <message>
        <source>The index can only be read, so raws added since it was last written aren&apos;t in it.</source>
        <translation>Der Index lässt sich nur lesen; Raw-Dateien, die seit dem letzten Schreiben hinzugekommen sind, fehlen darin.</translation>
    </message>
    <message>
        <source>The index couldn&apos;t take what was read from %1 (%2), so raws added there since its last good read aren&apos;t in it.</source>
        <comment>a drive, why</comment>
        <translation>Der Index konnte nicht aufnehmen, was von %1 gelesen wurde (%2); Raw-Dateien, die dort seit dem letzten gelungenen Einlesen hinzugekommen sind, fehlen darin.</translation>
    </message>
    <message>
        <source>%1 hasn&apos;t been read to the end.</source>
        <comment>a drive</comment>
        <translation>%1 wurde nicht bis zum Ende gelesen.</translation>
    </message>
    <message>
        <source>The index was made by a newer version of Tolvane, so this one only reads it. Searches use it as it is; drives aren&apos;t read into it.</source>
        <translation>Der Index stammt von einer neueren Version von Tolvane, daher liest diese ihn nur. Suchen nutzen ihn, wie er ist; Laufwerke werden nicht in ihn eingelesen.</translation>
    </message>
    <message>
        <source>The index can only be read: %1. Searches use it as it is; drives aren&apos;t read into it.</source>
        <comment>why</comment>
        <translation>Der Index lässt sich nur lesen: %1. Suchen nutzen ihn, wie er ist; Laufwerke werden nicht in ihn eingelesen.</translation>
    </message>
    <message>
        <source>The last changes, left in %1, can&apos;t be read from there.</source>
        <comment>a journal file</comment>
        <translation>Die letzten Änderungen, die in %1 liegen, lassen sich dort nicht lesen.</translation>
    </message>
    <message>
        <source>The index was damaged, so it was set aside as %1 and a fresh one was started. Reading the drives again fills it; nothing is lost but the time that takes.</source>
        <comment>a file</comment>
        <translation>Der Index war beschädigt; er wurde als %1 beiseitegelegt und ein neuer angelegt. Das erneute Einlesen der Laufwerke füllt ihn; verloren geht nur die Zeit, die das dauert.</translation>
    </message>
    <message>
        <source>The index couldn&apos;t take what was read from %1: %2. Answers come from what it held before, so they may miss raws.</source>
        <comment>a drive, why</comment>
        <translation>Der Index konnte nicht aufnehmen, was von %1 gelesen wurde: %2. Antworten stammen aus seinem vorigen Stand und können Raw-Dateien übersehen.</translation>
    </message>
    <message>
        <source>The raws the index holds have been checked, but it may not hold every raw on the connected drives.</source>
        <translation>Die Raw-Dateien im Index wurden geprüft, aber er enthält vielleicht nicht jede Raw-Datei auf den angeschlossenen Laufwerken.</translation>
    </message>
    <message>
        <source>In the same shoot as the rest of the list</source>
        <translation>Im selben Shooting wie der Rest der Liste</translation>
    </message>
    <message>
        <source>Same frame number as the name on the list</source>
        <translation>Gleiche Bildnummer wie der Name auf der Liste</translation>
    </message>
    <message>
        <source>%1 isn&apos;t answering, so what is on it wasn&apos;t read.</source>
        <comment>a share</comment>
        <translation>%1 antwortet nicht, daher wurde nicht gelesen, was darauf liegt.</translation>
    </message>
    <message>
        <source>The raws on the drives that answered have been checked.</source>
        <translation>Die Raw-Dateien auf den Laufwerken, die antworteten, wurden geprüft.</translation>
    </message>
    <message>
        <source>Nothing on the drives that answered looks like it.</source>
        <translation>Nichts auf den Laufwerken, die antworteten, sieht so aus.</translation>
    </message>
    <message>
        <source>%1: a different file is already called %2 in the folder</source>
        <comment>file, the name it was to have</comment>
        <translation>%1: Im Ordner heißt schon eine andere Datei %2</translation>
    </message>
    <message numerus="yes">
        <source>Look Harder read the capture time of %Ln raws.</source>
        <translation>
            <numerusform>„Gründlicher suchen“ hat die Aufnahmezeit von %Ln Raw-Datei gelesen.</numerusform>
            <numerusform>„Gründlicher suchen“ hat die Aufnahmezeit von %Ln Raw-Dateien gelesen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Look Harder is done.</source>
        <translation>„Gründlicher suchen“ ist fertig.</translation>
    </message>
    <message>
        <source>It found this one.</source>
        <translation>Diese wurde gefunden.</translation>
    </message>
    <message>
        <source>This one is still not found.</source>
        <translation>Diese ist noch nicht gefunden.</translation>
    </message>
    <message>
        <source>%1 of %2 found now.</source>
        <comment>pictures found, pictures dropped</comment>
        <translation>Jetzt %1 von %2 gefunden.</translation>
    </message>
    <message numerus="yes">
        <source>With %Ln sidecars (edits and ratings).</source>
        <translation>
            <numerusform>Mit %Ln Begleitdatei (Bearbeitungen und Bewertungen).</numerusform>
            <numerusform>Mit %Ln Begleitdateien (Bearbeitungen und Bewertungen).</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvane::ConnectButton</name>
    <message>
        <source>Connecting…</source>
        <translation>Verbinde…</translation>
    </message>
    <message>
        <source>Connect All</source>
        <translation>Alle verbinden</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
</context>
<context>
    <name>tolvane::Copies</name>
    <message>
        <source>One copy, %1</source>
        <comment>a file size</comment>
        <translation>Eine Kopie, %1</translation>
    </message>
    <message numerus="yes">
        <source>%Ln copies, %1 each</source>
        <comment>a file size</comment>
        <translation>
            <numerusform>%Ln Kopie, %1</numerusform>
            <numerusform>%Ln Kopien, je %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Not answering</source>
        <translation>Antwortet nicht</translation>
    </message>
    <message>
        <source>Copied out</source>
        <translation>Herauskopiert</translation>
    </message>
    <message numerus="yes">
        <source>%Ln sidecars</source>
        <comment>edits and ratings beside the raw</comment>
        <translation>
            <numerusform>%Ln Begleitdatei</numerusform>
            <numerusform>%Ln Begleitdateien</numerusform>
        </translation>
    </message>
    <message>
        <source>A copy that Copy Raws to a Folder made; the original comes first.</source>
        <translation>Eine Kopie, die „Raw-Dateien in einen Ordner kopieren“ angelegt hat; das Original steht davor.</translation>
    </message>
    <message>
        <source>Sidecars (copied with the raw): %1</source>
        <comment>file names</comment>
        <translation>Begleitdateien (werden mit der Raw-Datei kopiert): %1</translation>
    </message>
</context>
<context>
    <name>tolvane::DriveBar</name>
    <message>
        <source>Drives</source>
        <translation>Laufwerke</translation>
    </message>
    <message numerus="yes">
        <source>%Ln raws known.</source>
        <translation>
            <numerusform>%Ln Raw-Datei bekannt.</numerusform>
            <numerusform>%Ln Raw-Dateien bekannt.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n drives connected.</source>
        <translation>
            <numerusform>%n Laufwerk angeschlossen.</numerusform>
            <numerusform>%n Laufwerke angeschlossen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Reading drives</source>
        <translation>Laufwerke werden gelesen</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <comment>drive names</comment>
        <translation>%1 wird gelesen</translation>
    </message>
    <message numerus="yes">
        <source>%Ln folders</source>
        <translation>
            <numerusform>%Ln Ordner</numerusform>
            <numerusform>%Ln Ordner</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln new raws</source>
        <translation>
            <numerusform>%Ln neue Raw-Datei</numerusform>
            <numerusform>%Ln neue Raw-Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 isn&apos;t connected</source>
        <comment>a drive</comment>
        <translation>%1 ist nicht angeschlossen</translation>
    </message>
    <message numerus="yes">
        <source>%n NAS drives aren&apos;t connected</source>
        <translation>
            <numerusform>%n NAS ist nicht verbunden</numerusform>
            <numerusform>%n NAS sind nicht verbunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n need a look</source>
        <comment>drives whose read failed</comment>
        <translation>
            <numerusform>%n braucht einen Blick</numerusform>
            <numerusform>%n brauchen einen Blick</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 isn&apos;t answering</source>
        <comment>a share</comment>
        <translation>%1 antwortet nicht</translation>
    </message>
    <message numerus="yes">
        <source>%n NAS drives aren&apos;t answering</source>
        <translation>
            <numerusform>%n NAS antwortet nicht</numerusform>
            <numerusform>%n NAS antworten nicht</numerusform>
        </translation>
    </message>
    <message>
        <source>Looked through them again at %1.</source>
        <comment>a time of day</comment>
        <translation>Um %1 noch einmal durchgesehen.</translation>
    </message>
</context>
<context>
    <name>tolvane::DriveList</name>
    <message>
        <source>Photographs are only read, never changed.</source>
        <translation>Fotos werden nur gelesen, nie verändert.</translation>
    </message>
    <message numerus="yes">
        <source>Reading: %Ln folders, %1</source>
        <comment>then the folder being read, or &quot;starting&quot;</comment>
        <translation>
            <numerusform>Lese: %Ln Ordner, %1</numerusform>
            <numerusform>Lese: %Ln Ordner, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>starting</source>
        <translation>beginne</translation>
    </message>
    <message>
        <source>Left out</source>
        <translation>Ausgelassen</translation>
    </message>
    <message>
        <source>Not looked at yet</source>
        <translation>Noch nicht durchgesehen</translation>
    </message>
    <message numerus="yes">
        <source>%Ln raws, looked %1</source>
        <comment>when, as &quot;yesterday&quot; or &quot;3 hours ago&quot;</comment>
        <translation>
            <numerusform>%Ln Raw-Datei, durchgesehen %1</numerusform>
            <numerusform>%Ln Raw-Dateien, durchgesehen %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders wouldn&apos;t open</source>
        <translation>
            <numerusform>%n Ordner ließ sich nicht öffnen</numerusform>
            <numerusform>%n Ordner ließen sich nicht öffnen</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Look Again</source>
        <translation>Erneut durchsuchen</translation>
    </message>
    <message>
        <source>Forget This Drive</source>
        <translation>Dieses Laufwerk vergessen</translation>
    </message>
    <message>
        <source>Search %1</source>
        <comment>a drive</comment>
        <translation>%1 durchsuchen</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>nicht angeschlossen</translation>
    </message>
    <message>
        <source>not answering</source>
        <translation>antwortet nicht</translation>
    </message>
</context>
<context>
    <name>tolvane::DropPrompt</name>
    <message>
        <source>Drop in a JPEG</source>
        <translation>Legen Sie ein JPEG ab</translation>
    </message>
    <message>
        <source>Find the original on every drive you&apos;ve got.</source>
        <translation>Finden Sie das Original auf jedem Ihrer Laufwerke.</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Auswählen…</translation>
    </message>
</context>
<context>
    <name>tolvane::Empty</name>
    <message>
        <source>Still looking</source>
        <translation>Suche noch</translation>
    </message>
</context>
<context>
    <name>tolvane::FolderPanel</name>
    <message>
        <source>Copy Here</source>
        <translation>Hierher kopieren</translation>
    </message>
    <message>
        <source>Choose a folder for the raw. Nothing is overwritten.</source>
        <translation>Wählen Sie einen Ordner für die Raw-Datei. Nichts wird überschrieben.</translation>
    </message>
    <message numerus="yes">
        <source>Choose a folder for %n raws. Nothing is overwritten.</source>
        <translation>
            <numerusform>Wählen Sie einen Ordner für %n Raw-Datei. Nichts wird überschrieben.</numerusform>
            <numerusform>Wählen Sie einen Ordner für %n Raw-Dateien. Nichts wird überschrieben.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvane::Frame</name>
    <message>
        <source>Not connected</source>
        <translation>Nicht angeschlossen</translation>
    </message>
</context>
<context>
    <name>tolvane::HelpButton</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>tolvane::HelpView</name>
    <message>
        <source>Find a raw</source>
        <translation>Eine Raw-Datei finden</translation>
    </message>
    <message>
        <source>1. Drop a JPEG on the window. You can also drop several, or a whole folder.</source>
        <translation>1. Legen Sie ein JPEG im Fenster ab. Sie können auch mehrere oder einen ganzen Ordner ablegen.</translation>
    </message>
    <message>
        <source>2. The JPEG shows on the left and its raw on the right.</source>
        <translation>2. Links erscheint das JPEG, rechts seine Raw-Datei.</translation>
    </message>
    <message>
        <source>3. Press Return, or click %1, to go to the raw.</source>
        <comment>the button that shows the raw</comment>
        <translation>3. Drücken Sie die Eingabetaste oder klicken Sie auf „%1“, um zur Raw-Datei zu gelangen.</translation>
    </message>
    <message>
        <source>The list at the bottom shows every copy and the drive it&apos;s on. You can drag the raw straight from the window into another app.</source>
        <translation>Die Liste unten zeigt jede Kopie und das Laufwerk, auf dem sie liegt. Sie können die Raw-Datei direkt aus dem Fenster in eine andere App ziehen.</translation>
    </message>
    <message>
        <source>What the answers mean</source>
        <translation>Was die Antworten bedeuten</translation>
    </message>
    <message>
        <source>Found it: the frame number and capture time both match, or a renamed file was taken at the same fraction of a second.</source>
        <translation>Gefunden: Bildnummer und Aufnahmezeit stimmen beide überein, oder eine umbenannte Datei wurde im selben Sekundenbruchteil aufgenommen.</translation>
    </message>
    <message>
        <source>Probably this one: strong evidence, but not proof. For example, a renamed file taken in the same second.</source>
        <translation>Wahrscheinlich diese: starke Hinweise, aber kein Beweis. Zum Beispiel eine umbenannte Datei, die in derselben Sekunde aufgenommen wurde.</translation>
    </message>
    <message>
        <source>Only a small copy: a DNG under 4 MB. Lightroom can make these, and they aren&apos;t the full raw.</source>
        <translation>Nur eine kleine Kopie: ein DNG unter 4 MB. Lightroom kann solche anlegen, und sie sind nicht die volle Raw-Datei.</translation>
    </message>
    <message>
        <source>Check this one by eye: only the frame number matches. Compare the two pictures.</source>
        <translation>Bitte selbst vergleichen: Nur die Bildnummer stimmt überein. Vergleichen Sie die beiden Bilder.</translation>
    </message>
    <message>
        <source>No raw, but the camera&apos;s JPEG is here: the raw is missing, and this is the next best thing.</source>
        <translation>Keine Raw-Datei, aber das JPEG der Kamera ist da: Die Raw-Datei fehlt, und das ist das Nächstbeste.</translation>
    </message>
    <message>
        <source>When nothing is found</source>
        <translation>Wenn nichts gefunden wird</translation>
    </message>
    <message>
        <source>1. Look at which drives it names as not looked at. Plug them in, or click Connect.</source>
        <translation>1. Sehen Sie nach, welche Laufwerke als nicht durchgesehen genannt werden. Schließen Sie sie an oder klicken Sie auf „Verbinden“.</translation>
    </message>
    <message>
        <source>2. Click Drives, then Look Again, if you&apos;ve just added files to a NAS.</source>
        <translation>2. Klicken Sie auf „Laufwerke“ und dann auf „Erneut durchsuchen“, wenn Sie gerade Dateien auf ein NAS gelegt haben.</translation>
    </message>
    <message>
        <source>3. Click Look Harder. It reads the capture time inside every raw, so it finds renamed files. On a large NAS this can take a long time. You can stop it, and it keeps what it has read.</source>
        <translation>3. Klicken Sie auf „Gründlicher suchen“. Das liest die Aufnahmezeit in jeder Raw-Datei und findet so umbenannte Dateien. Auf einem großen NAS kann das lange dauern. Sie können es anhalten; was gelesen ist, bleibt erhalten.</translation>
    </message>
    <message>
        <source>4. Click Look by Picture. It compares the JPEG with the preview inside every raw, so it finds pictures that lost their name and their capture time, and offers them to check by eye. It keeps what it has read, too.</source>
        <translation>4. Klicken Sie auf „Nach Bild suchen“. Das vergleicht das JPEG mit der Vorschau in jeder Raw-Datei, findet so auch Bilder ohne Namen und Aufnahmezeit und bietet sie zum Vergleichen an. Auch hier bleibt erhalten, was gelesen ist.</translation>
    </message>
    <message>
        <source>A JPEG with no capture time can&apos;t be matched by when it was taken, but it can still be found by its name or by its picture. Screenshots and pictures saved from social media are often like this.</source>
        <translation>Ein JPEG ohne Aufnahmezeit lässt sich nicht über den Aufnahmezeitpunkt zuordnen, aber noch über seinen Namen oder sein Bild finden. Bildschirmfotos und aus sozialen Medien gespeicherte Bilder sind oft so.</translation>
    </message>
    <message>
        <source>Drives and NAS</source>
        <translation>Laufwerke und NAS</translation>
    </message>
    <message>
        <source>The first look at a drive lists its raws. After that, only folders that have changed are read again.</source>
        <translation>Beim ersten Durchsehen eines Laufwerks werden seine Raw-Dateien erfasst. Danach werden nur geänderte Ordner erneut gelesen.</translation>
    </message>
    <message>
        <source>Plugged-in drives are checked each time the app starts. A NAS is checked once a day.</source>
        <translation>Angeschlossene Laufwerke werden bei jedem Start der App geprüft, ein NAS einmal am Tag.</translation>
    </message>
    <message>
        <source>Unplugged drives are remembered, so the app can tell you which one to fetch.</source>
        <translation>Abgezogene Laufwerke bleiben in Erinnerung, damit die App Ihnen sagen kann, welches Sie holen sollen.</translation>
    </message>
    <message>
        <source>If a drive won&apos;t open</source>
        <translation>Wenn sich ein Laufwerk nicht öffnen lässt</translation>
    </message>
    <message>
        <source>Copying raws</source>
        <translation>Raw-Dateien kopieren</translation>
    </message>
    <message>
        <source>Copy to a Folder copies every raw it found or probably found. Check the amber ones first.</source>
        <translation>„In einen Ordner kopieren“ kopiert jede gefundene oder wahrscheinlich gefundene Raw-Datei. Prüfen Sie die gelb markierten zuerst.</translation>
    </message>
    <message>
        <source>Nothing is overwritten. If a different file has the same name, the new copy gets _b2 on the end.</source>
        <translation>Nichts wird überschrieben. Hat eine andere Datei denselben Namen, bekommt die neue Kopie _b2 angehängt.</translation>
    </message>
    <message>
        <source>Each copy is compared with the original, byte by byte, before the app says it worked.</source>
        <translation>Jede Kopie wird Byte für Byte mit dem Original verglichen, bevor die App sie als gelungen meldet.</translation>
    </message>
    <message>
        <source>Your photographs are safe</source>
        <translation>Ihre Fotos sind sicher</translation>
    </message>
    <message>
        <source>The app only reads your photographs. It never moves, renames, edits or deletes them.</source>
        <translation>Die App liest Ihre Fotos nur. Sie verschiebt, benennt, bearbeitet oder löscht sie nie.</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Open a JPEG, several, or a folder</source>
        <translation>Ein JPEG, mehrere oder einen Ordner öffnen</translation>
    </message>
    <message>
        <source>Copy the raws to a folder</source>
        <translation>Die Raw-Dateien in einen Ordner kopieren</translation>
    </message>
    <message>
        <source>Look through the drives again</source>
        <translation>Die Laufwerke erneut durchsuchen</translation>
    </message>
    <message>
        <source>This help</source>
        <translation>Diese Hilfe</translation>
    </message>
    <message>
        <source>The opening</source>
        <translation>Der Vorspann</translation>
    </message>
    <message>
        <source>Click it to skip it.</source>
        <translation>Ein Klick überspringt ihn.</translation>
    </message>
    <message>
        <source>File, Show the Opening turns it off. File, Opening Sound turns off just the sound. File, Play the Opening shows it again.</source>
        <translation>„Datei“, „Vorspann zeigen“ schaltet ihn aus. „Datei“, „Ton zum Vorspann“ schaltet nur den Ton aus. „Datei“, „Vorspann abspielen“ zeigt ihn noch einmal.</translation>
    </message>
    <message>
        <source>Topics</source>
        <translation>Themen</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Hilfetext</translation>
    </message>
    <message>
        <source>A client sent back a list of names instead? Paste it on the window, or choose File, Find from a List. The file names or frame numbers can come from a mail or from the gallery&apos;s CSV file. The raws of the shoot that holds most of the names come first, as probably these; the others only share a frame number, so check them by eye.</source>
        <translation>Die Kundschaft hat stattdessen eine Liste von Namen zurückgeschickt? Fügen Sie sie im Fenster ein, oder wählen Sie Datei, Nach einer Liste suchen. Die Dateinamen oder Bildnummern können aus einer E-Mail oder aus der CSV-Datei der Galerie kommen. Die Raw-Dateien des Shootings, das die meisten Namen enthält, stehen vorn, als wahrscheinlich diese; die anderen teilen nur die Bildnummer, prüfen Sie sie also mit eigenen Augen.</translation>
    </message>
    <message>
        <source>Find the raws of a list of names, or open the files, on the clipboard</source>
        <translation>Die Raw-Dateien einer Liste von Namen finden oder die Dateien öffnen, die in der Zwischenablage liegen</translation>
    </message>
    <message>
        <source>Add JPEGs to the list (or hold Ctrl or Shift as you drop them)</source>
        <translation>JPEGs zur Liste hinzufügen (oder beim Ablegen Strg oder Umschalt gedrückt halten)</translation>
    </message>
</context>
<context>
    <name>tolvane::HelpWindow</name>
    <message>
        <source>Tolvane Help</source>
        <translation>Tolvane-Hilfe</translation>
    </message>
</context>
<context>
    <name>tolvane::ItemList</name>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>%1 of %2 found</source>
        <comment>pictures found, pictures dropped</comment>
        <translation>%1 von %2 gefunden</translation>
    </message>
    <message numerus="yes">
        <source>Copy %n to a Folder…</source>
        <translation>
            <numerusform>%n in einen Ordner kopieren…</numerusform>
            <numerusform>%n in einen Ordner kopieren…</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Copy to a Folder…</source>
        <translation>In einen Ordner kopieren…</translation>
    </message>
    <message numerus="yes">
        <source>%Ln found in the shoot</source>
        <comment>names of a list</comment>
        <translation>
            <numerusform>%Ln im Shooting gefunden</numerusform>
            <numerusform>%Ln im Shooting gefunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln only elsewhere</source>
        <comment>names of a list</comment>
        <translation>
            <numerusform>%Ln nur anderswo</numerusform>
            <numerusform>%Ln nur anderswo</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln not found</source>
        <comment>names of a list</comment>
        <translation>
            <numerusform>%Ln nicht gefunden</numerusform>
            <numerusform>%Ln nicht gefunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Not found only (%1)</source>
        <comment>pictures not found</comment>
        <translation>Nur nicht gefundene (%1)</translation>
    </message>
</context>
<context>
    <name>tolvane::ItemRows</name>
    <message>
        <source>Looking</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Chosen by hand</source>
        <translation>Von Hand gewählt</translation>
    </message>
</context>
<context>
    <name>tolvane::ListPanel</name>
    <message>
        <source>Find from a List</source>
        <translation>Nach einer Liste suchen</translation>
    </message>
    <message>
        <source>Paste the file names or frame numbers your client chose, or choose the list the gallery gave you. Each name is looked for on every drive.</source>
        <translation>Fügen Sie die Dateinamen oder Bildnummern ein, die Ihre Kundschaft ausgewählt hat, oder wählen Sie die Liste, die die Galerie Ihnen gegeben hat. Jeder Name wird auf allen Laufwerken gesucht.</translation>
    </message>
    <message>
        <source>Names</source>
        <translation>Namen</translation>
    </message>
    <message>
        <source>DSC_4401.jpg, DSC_4417.jpg
or the numbers alone: 4401 4417 4420</source>
        <translation>DSC_4401.jpg, DSC_4417.jpg
oder nur die Nummern: 4401 4417 4420</translation>
    </message>
    <message>
        <source>Choose a File…</source>
        <translation>Datei auswählen…</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>No file names or frame numbers in there.</source>
        <translation>Darin stehen keine Dateinamen oder Bildnummern.</translation>
    </message>
    <message>
        <source>Line %1 holds no file name: %2</source>
        <comment>its number, its text</comment>
        <translation>Zeile %1 enthält keinen Dateinamen: %2</translation>
    </message>
    <message>
        <source>Can&apos;t read %1: %2</source>
        <comment>a file, the system&apos;s reason</comment>
        <translation>%1 lässt sich nicht lesen: %2</translation>
    </message>
    <message>
        <source>%1 is too big for a list of names.</source>
        <translation>%1 ist zu groß für eine Liste von Namen.</translation>
    </message>
    <message>
        <source>Choose a List</source>
        <translation>Liste auswählen</translation>
    </message>
    <message>
        <source>Lists of names (*.txt *.csv *.tsv *.TXT *.CSV *.TSV);;All files (*)</source>
        <translation>Listen von Namen (*.txt *.csv *.tsv *.TXT *.CSV *.TSV);;Alle Dateien (*)</translation>
    </message>
    <message numerus="yes">
        <source>%Ln names</source>
        <translation>
            <numerusform>%Ln Name</numerusform>
            <numerusform>%Ln Namen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln more lines hold none.</source>
        <translation>
            <numerusform>%Ln weitere Zeile enthält keinen.</numerusform>
            <numerusform>%Ln weitere Zeilen enthalten keinen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvane::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Öffnen…</translation>
    </message>
    <message>
        <source>Copy Raws to a Folder…</source>
        <translation>Raw-Dateien in einen Ordner kopieren…</translation>
    </message>
    <message>
        <source>Show the Opening</source>
        <translation>Vorspann zeigen</translation>
    </message>
    <message>
        <source>Opening Sound</source>
        <translation>Ton zum Vorspann</translation>
    </message>
    <message>
        <source>Play the Opening</source>
        <translation>Vorspann abspielen</translation>
    </message>
    <message>
        <source>Look Through the Drives Again</source>
        <translation>Laufwerke erneut durchsuchen</translation>
    </message>
    <message>
        <source>Quit Tolvane</source>
        <translation>Tolvane beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Tolvane Help</source>
        <translation>Tolvane-Hilfe</translation>
    </message>
    <message>
        <source>Find from a List…</source>
        <translation>Nach einer Liste suchen…</translation>
    </message>
    <message>
        <source>Add JPEGs…</source>
        <translation>JPEGs hinzufügen…</translation>
    </message>
</context>
<context>
    <name>tolvane::Mark</name>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Gefunden</translation>
    </message>
    <message>
        <source>Probably found</source>
        <translation>Wahrscheinlich gefunden</translation>
    </message>
    <message>
        <source>Check by eye</source>
        <translation>Selbst vergleichen</translation>
    </message>
    <message>
        <source>Only the camera&apos;s JPEG</source>
        <translation>Nur das JPEG der Kamera</translation>
    </message>
</context>
<context>
    <name>tolvane::Missing</name>
    <message>
        <source>The drives are still being read. This will update by itself.</source>
        <translation>Die Laufwerke werden noch gelesen. Das hier aktualisiert sich von selbst.</translation>
    </message>
    <message numerus="yes">
        <source>Looked on %n connected drives.</source>
        <translation>
            <numerusform>Auf %n angeschlossenen Laufwerk gesucht.</numerusform>
            <numerusform>Auf %n angeschlossenen Laufwerken gesucht.</numerusform>
        </translation>
    </message>
    <message>
        <source>Not looked at now: %1</source>
        <comment>drive names</comment>
        <translation>Diesmal nicht durchgesehen: %1</translation>
    </message>
</context>
<context>
    <name>tolvane::Offers</name>
    <message>
        <source>Reading capture times</source>
        <translation>Lese Aufnahmezeiten</translation>
    </message>
    <message>
        <source>Reading capture times: %1 of %2</source>
        <translation>Lese Aufnahmezeiten: %1 von %2</translation>
    </message>
    <message>
        <source>Look Harder</source>
        <translation>Gründlicher suchen</translation>
    </message>
    <message>
        <source>Reads the capture time inside every raw. Finds renamed files, but can take a long time on a NAS.</source>
        <translation>Liest die Aufnahmezeit in jeder Raw-Datei. Findet umbenannte Dateien, kann auf einem NAS aber lange dauern.</translation>
    </message>
    <message>
        <source>Reading previews</source>
        <translation>Lese Vorschauen</translation>
    </message>
    <message>
        <source>Reading previews: %1 of %2</source>
        <translation>Lese Vorschauen: %1 von %2</translation>
    </message>
    <message>
        <source>Look by Picture</source>
        <translation>Nach Bild suchen</translation>
    </message>
    <message>
        <source>Compares it with the preview inside every raw. Finds pictures that lost their name and tags.</source>
        <translation>Vergleicht es mit der Vorschau in jeder Raw-Datei. Findet Bilder, die ihren Namen und ihre Metadaten verloren haben.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
</context>
<context>
    <name>tolvane::OpenPanel</name>
    <message>
        <source>Images (%1)</source>
        <comment>the file name patterns</comment>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Choose a JPEG, several, or a folder of them.</source>
        <translation>Wählen Sie ein JPEG, mehrere oder einen Ordner davon.</translation>
    </message>
</context>
<context>
    <name>tolvane::ResultView</name>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Copy to a Folder…</source>
        <translation>In einen Ordner kopieren…</translation>
    </message>
    <message numerus="yes">
        <source>%Ln other raws have the same number but a different photograph</source>
        <translation>
            <numerusform>%Ln andere Raw-Datei hat dieselbe Nummer, ist aber ein anderes Foto</numerusform>
            <numerusform>%Ln andere Raw-Dateien haben dieselbe Nummer, sind aber andere Fotos</numerusform>
        </translation>
    </message>
    <message>
        <source>Looking…</source>
        <translation>Suche…</translation>
    </message>
    <message>
        <source>Check this one by eye</source>
        <translation>Bitte selbst vergleichen</translation>
    </message>
    <message>
        <source>Only a small copy</source>
        <translation>Nur eine kleine Kopie</translation>
    </message>
    <message>
        <source>Probably this one</source>
        <translation>Wahrscheinlich diese</translation>
    </message>
    <message>
        <source>Found it</source>
        <translation>Gefunden</translation>
    </message>
    <message>
        <source>Found it, but the drive isn&apos;t connected</source>
        <translation>Gefunden, aber das Laufwerk ist nicht angeschlossen</translation>
    </message>
    <message>
        <source>Not found yet</source>
        <translation>Noch nicht gefunden</translation>
    </message>
    <message>
        <source>No raw, but the camera&apos;s JPEG is here</source>
        <translation>Keine Raw-Datei, aber das JPEG der Kamera ist da</translation>
    </message>
    <message>
        <source>No raw found</source>
        <translation>Keine Raw-Datei gefunden</translation>
    </message>
    <message>
        <source>Checking the frame number and capture time</source>
        <translation>Prüfe Bildnummer und Aufnahmezeit</translation>
    </message>
    <message>
        <source>A small DNG. Still looking for the full raw</source>
        <translation>Ein kleines DNG. Die volle Raw-Datei wird noch gesucht</translation>
    </message>
    <message>
        <source>Taken %1</source>
        <comment>a capture time</comment>
        <translation>Aufgenommen am %1</translation>
    </message>
    <message>
        <source>Taken %1 on %2</source>
        <comment>a capture time, a camera model</comment>
        <translation>Aufgenommen am %1 mit %2</translation>
    </message>
    <message>
        <source>This JPEG has no capture time, so only its name and its picture can be used</source>
        <translation>Dieses JPEG hat keine Aufnahmezeit, es bleiben nur sein Name und sein Bild</translation>
    </message>
    <message>
        <source>Your JPEG</source>
        <translation>Ihr JPEG</translation>
    </message>
    <message>
        <source>A small DNG</source>
        <translation>Ein kleines DNG</translation>
    </message>
    <message>
        <source>The raw</source>
        <translation>Die Raw-Datei</translation>
    </message>
    <message>
        <source>The original</source>
        <translation>Das Original</translation>
    </message>
    <message>
        <source>On %1, which isn&apos;t connected</source>
        <comment>a drive</comment>
        <translation>Auf %1, nicht angeschlossen</translation>
    </message>
    <message>
        <source>The camera&apos;s JPEG</source>
        <translation>Das JPEG der Kamera</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Found it, but the drive isn&apos;t answering</source>
        <translation>Gefunden, aber das Laufwerk antwortet nicht</translation>
    </message>
    <message>
        <source>On %1, which isn&apos;t answering</source>
        <comment>a drive</comment>
        <translation>Auf %1, antwortet nicht</translation>
    </message>
    <message>
        <source>Checking the frame number</source>
        <translation>Prüfe die Bildnummer</translation>
    </message>
    <message>
        <source>No raw has this frame number on the drives looked at</source>
        <translation>Auf den durchsuchten Laufwerken hat keine Raw-Datei diese Bildnummer</translation>
    </message>
    <message>
        <source>On the list</source>
        <translation>Auf der Liste</translation>
    </message>
    <message>
        <source>A name from a list: no picture</source>
        <translation>Ein Name von einer Liste: kein Bild</translation>
    </message>
    <message>
        <source>Chosen by hand</source>
        <translation>Von Hand gewählt</translation>
    </message>
    <message>
        <source>Not This One</source>
        <translation>Doch nicht diese</translation>
    </message>
    <message>
        <source>Use This One</source>
        <translation>Diese nehmen</translation>
    </message>
</context>
<context>
    <name>tolvane::Spinner</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>tolvane::Thumb</name>
    <message>
        <source>No preview</source>
        <translation>Keine Vorschau</translation>
    </message>
</context>
</TS>
