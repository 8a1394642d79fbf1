import fontkit from '@pdf-lib/fontkit'
import fs from 'node:fs'
for (const n of ['Regular', 'Bold']) {
const f = fontkit.create(fs.readFileSync(`/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-${n}.ttf`))
const g = f.GSUB
console.log(n, 'scripts', g.scriptList.map(s => s.tag + ':' + (s.script.langSysRecords||[]).map(l=>l.tag).join('/')).join(' '))
console.log('features', g.featureList.map((x, i) => i + x.tag + '[' + x.feature.lookupListIndexes.join(',') + ']').join(' '))
console.log('lookups', g.lookupList.toArray().map((l, i) => i + ':' + l.lookupType + '/' + l.subTables.length).join(' '))
const d = g.scriptList.find(s => s.tag === 'latn').script.defaultLangSys
console.log('latn default features', d.featureIndexes.map(i => g.featureList[i].tag).join(','))
}
