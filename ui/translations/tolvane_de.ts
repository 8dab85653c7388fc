<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AppPlatform</name>
    <message>
        <source>Choose a folder for the raw. Nothing is overwritten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Choose a folder for %n raws. Nothing is overwritten.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Copy Here</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopWords</name>
    <message>
        <source>Linux lets the app read a drive when the drive&apos;s folders let your user in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Click Drives. The drive that wouldn&apos;t open says who owns its folder and what its permissions are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Give your user read access: ask the drive&apos;s owner, or change the folder&apos;s permissions in the file manager&apos;s Properties, or with chmod in a terminal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Come back and click Look Again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untick a drive in Drives to leave it out. To remove an old drive, right-click it and choose Forget This Drive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect works for a NAS the app has seen before. GVfs handles the login, as the file manager does.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It keeps a list of names, sizes, dates and camera models on this computer. It sends nothing over the internet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NAS passwords stay with GVfs, in your desktop&apos;s keyring.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 doesn&apos;t let you in: it belongs to %2 (group %3), with permissions %4. Ask its owner for access, or change its permissions, then Look Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the raw in Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Dolphin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the raw in Dolphin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Thunar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the raw in Thunar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Nemo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the raw in Nemo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Caja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the raw in Caja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in PCManFM-Qt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the raw in PCManFM-Qt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in PCManFM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the raw in PCManFM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the raw in Finder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Mac</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untick a drive in Drives to leave it out. To remove an old drive, Control-click it and choose Forget This Drive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect works for a NAS the app has seen before. macOS handles the login.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It keeps a list of names, sizes, dates and camera models on this Mac. It sends nothing over the internet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NAS passwords stay in your Mac&apos;s Keychain.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>macOS hasn&apos;t let this app in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>macOS asks before it lets any app read your drives.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Click Drives, then Open Settings beside the drive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Find Tolvane and turn on Network Volumes, Removable Volumes or the folder it needs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn on Network Volumes for Tolvane, then Look Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn on Removable Volumes for Tolvane, then Look Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the raw in the file manager</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Wording</name>
    <message>
        <source>January</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>February</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>March</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>April</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>May</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>June</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>July</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>August</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>September</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>October</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>November</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>December</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 %3, %4:%5:%6</source>
        <comment>day, month, year, hours, minutes, seconds</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Words</name>
    <message>
        <source>Same frame number, same capture time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renamed, but taken at the same moment to the fraction of a second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renamed, but taken in the same second</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Same frame number, clock moved by %n h</source>
        <comment>the camera&apos;s clock was off by whole hours</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Same frame number and day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same frame number and day. The capture time couldn&apos;t be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same frame number. The capture time couldn&apos;t be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same frame number. The JPEG has no capture time, so check it by eye</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export keeps the raw&apos;s name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same frame number, but another camera maker writes this kind of raw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looks like the same picture; nothing else to go on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a small DNG, not the full raw. %1</source>
        <comment>followed by the reason</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 doesn&apos;t let you in: %2</source>
        <comment>a folder, the system&apos;s reason</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It wouldn&apos;t open: %1</source>
        <comment>the system&apos;s reason</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It stopped answering part way through. Look again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected part way through</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 couldn&apos;t be looked through: %3</source>
        <comment>file, folder, the system&apos;s reason</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: it couldn&apos;t be opened: %2</source>
        <comment>file, the system&apos;s reason</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: it couldn&apos;t be read: %2</source>
        <comment>file, the system&apos;s reason</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: it isn&apos;t a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the copy couldn&apos;t be made in %2: %3</source>
        <comment>file, folder, the system&apos;s reason</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: it couldn&apos;t be copied into %2: %3</source>
        <comment>file, folder, the system&apos;s reason</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the copy&apos;s attributes couldn&apos;t be set: %2</source>
        <comment>file, the system&apos;s reason</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the copy couldn&apos;t be written out in %2: %3</source>
        <comment>file, folder, the system&apos;s reason</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the copy didn&apos;t match, so it was thrown away</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the copy couldn&apos;t be named %2: %3</source>
        <comment>file, new name, the system&apos;s reason</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln copied and checked.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln already there.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped; %Ln not copied.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln failed:</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln under other names:</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 as %2</source>
        <comment>a raw, the name it has in the folder</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The index wouldn&apos;t open: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The index can only be read: the folder %1 can&apos;t be written (%2). Searches use it as it is; drives aren&apos;t read into it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The index wouldn&apos;t open: the folder %1 can&apos;t be written (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It isn&apos;t there any more. Looking again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every raw on the connected drives has been checked, or everything was found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing on the connected drives looks like it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 wouldn&apos;t connect: %2</source>
        <comment>a share, the desktop&apos;s reason</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That&apos;s already a raw. Drop the JPEG instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No pictures in there. Drop a JPEG.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Only the first %L1 pictures were taken; %Ln more were left out.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>It isn&apos;t answering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 isn&apos;t answering</source>
        <comment>file, a share</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>connect %1 for %Ln more</source>
        <comment>a share</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>plug in %1 for %Ln more</source>
        <comment>a drive</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>connect %1 for %Ln raws</source>
        <comment>a share</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>plug in %1 for %Ln raws</source>
        <comment>a drive</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <comment>the last two of a list</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>two of a list</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1.</source>
        <comment>a sentence</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 isn&apos;t answering.</source>
        <comment>a share</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 isn&apos;t answering, so what was dropped from it was left out.</source>
        <comment>a share</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t read %1: %2</source>
        <comment>a path, the system&apos;s reason</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::ConnectButton</name>
    <message>
        <source>Connecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::Copies</name>
    <message>
        <source>One copy, %1</source>
        <comment>a file size</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln copies, %1 each</source>
        <comment>a file size</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not answering</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::DriveBar</name>
    <message>
        <source>Drives</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln raws known.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n drives connected.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Reading drives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading %1</source>
        <comment>drive names</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln folders</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln new raws</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 isn&apos;t connected</source>
        <comment>a drive</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n NAS drives aren&apos;t connected</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n need a look</source>
        <comment>drives whose read failed</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 isn&apos;t answering</source>
        <comment>a share</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n NAS drives aren&apos;t answering</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tolvane::DriveList</name>
    <message>
        <source>Photographs are only read, never changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Reading: %Ln folders, %1</source>
        <comment>then the folder being read, or &quot;starting&quot;</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>starting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not looked at yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln raws, looked %1</source>
        <comment>when, as &quot;yesterday&quot; or &quot;3 hours ago&quot;</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders wouldn&apos;t open</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forget This Drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search %1</source>
        <comment>a drive</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not answering</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::DropPrompt</name>
    <message>
        <source>Drop in a JPEG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find the original on every drive you&apos;ve got.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::Empty</name>
    <message>
        <source>Still looking</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::Frame</name>
    <message>
        <source>Not connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::HelpButton</name>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::HelpView</name>
    <message>
        <source>Find a raw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Drop a JPEG on the window. You can also drop several, or a whole folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. The JPEG shows on the left and its raw on the right.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Press Return, or click %1, to go to the raw.</source>
        <comment>the button that shows the raw</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list at the bottom shows every copy and the drive it&apos;s on. You can drag the raw straight from the window into another app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What the answers mean</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Found it: the frame number and capture time both match, or a renamed file was taken at the same fraction of a second.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Probably this one: strong evidence, but not proof. For example, a renamed file taken in the same second.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only a small copy: a DNG under 4 MB. Lightroom can make these, and they aren&apos;t the full raw.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this one by eye: only the frame number matches. Compare the two pictures.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No raw, but the camera&apos;s JPEG is here: the raw is missing, and this is the next best thing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When nothing is found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Look at which drives it names as not looked at. Plug them in, or click Connect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Click Drives, then Look Again, if you&apos;ve just added files to a NAS.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Click Look Harder. It reads the capture time inside every raw, so it finds renamed files. On a large NAS this can take a long time. You can stop it, and it keeps what it has read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4. Click Look by Picture. It compares the JPEG with the preview inside every raw, so it finds pictures that lost their name and their capture time, and offers them to check by eye. It keeps what it has read, too.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A JPEG with no capture time can&apos;t be matched by when it was taken, but it can still be found by its name or by its picture. Screenshots and pictures saved from social media are often like this.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drives and NAS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The first look at a drive lists its raws. After that, only folders that have changed are read again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plugged-in drives are checked each time the app starts. A NAS is checked once a day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unplugged drives are remembered, so the app can tell you which one to fetch.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If a drive won&apos;t open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying raws</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to a Folder copies every raw it found or probably found. Check the amber ones first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing is overwritten. If a different file has the same name, the new copy gets _b2 on the end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each copy is compared with the original, byte by byte, before the app says it worked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your photographs are safe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The app only reads your photographs. It never moves, renames, edits or deletes them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open a JPEG, several, or a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the raws to a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look through the drives again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The opening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click it to skip it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File, Show the Opening turns it off. File, Opening Sound turns off just the sound. File, Play the Opening shows it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Topics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::HelpWindow</name>
    <message>
        <source>Tolvane Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::ItemList</name>
    <message>
        <source>Pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 found</source>
        <comment>pictures found, pictures dropped</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Copy %n to a Folder…</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::ItemRows</name>
    <message>
        <source>Looking</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Raws to a Folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the Opening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play the Opening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look Through the Drives Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Tolvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolvane Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::Mark</name>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Probably found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check by eye</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::Missing</name>
    <message>
        <source>The drives are still being read. This will update by itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Looked on %n connected drives.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Not looked at now: %1</source>
        <comment>drive names</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading capture times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading capture times: %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look Harder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads the capture time inside every raw. Finds renamed files, but can take a long time on a NAS.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading previews</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading previews: %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look by Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compares it with the preview inside every raw. Finds pictures that lost their name and tags.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::OpenPanel</name>
    <message>
        <source>Images (%1)</source>
        <comment>the file name patterns</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a JPEG, several, or a folder of them.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::ResultView</name>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to a Folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln other raws have the same number but a different photograph</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Looking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this one by eye</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only a small copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Probably this one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Found it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Found it, but the drive isn&apos;t connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No raw, but the camera&apos;s JPEG is here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No raw found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking the frame number and capture time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A small DNG. Still looking for the full raw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taken %1</source>
        <comment>a capture time</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taken %1 on %2</source>
        <comment>a capture time, a camera model</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This JPEG has no capture time, so only its name and its picture can be used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your JPEG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A small DNG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The raw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On %1, which isn&apos;t connected</source>
        <comment>a drive</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The camera&apos;s JPEG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Found it, but the drive isn&apos;t answering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On %1, which isn&apos;t answering</source>
        <comment>a drive</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::Spinner</name>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvane::Thumb</name>
    <message>
        <source>No preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
