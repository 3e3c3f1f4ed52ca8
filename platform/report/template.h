// TTemplateReport: report templates in the system's own XML format, filled from named
// datasets and laid out by the banded engine (report.h). A template is data: it holds pages,
// bands and objects whose texts are literal text with bracketed references, and nothing in
// it runs as code.
//
//   <Relatorio Titulo="...">
//     <Variavel Nome="PossuiNFe" Valor="'N'"/>          default value of a report variable
//     <Pagina Nome="Page1" Papel="A4" Orientacao="Retrato|Paisagem" Largura= Altura= (mm)
//             AlturaIlimitada="S" MargemEsquerda= MargemSuperior= MargemDireita=
//             MargemInferior= (mm) Colunas= EspacoColunas= MarcaDagua="[...]">
//       <Banda Nome= Tipo="Titulo|Cabecalho|CabecalhoColunas|Detalhe|RodapeColunas|Sumario|
//              Rodape" Altura= (mm) Dados="<dataset>" (Detalhe: once per record)
//              Expande="S|N" QuebraPagina="S" VisivelSe="[...]" OcultoSe="[...]" Bordas=>
//         <Texto|Barras|QRCode|Imagem|Linha|Retangulo .../>
//         <SubDetalhe Dados="<dataset>" Colunas=>  bands printed after this one, per record
//           <Banda Tipo="Cabecalho|Detalhe|Rodape" ...>
//         </SubDetalhe>
//         <Filho Nome= Altura= ...> a child band printed right after this one </Filho>
//       </Banda>
//     </Pagina>
//   </Relatorio>
//
// Objects: X, Y, L (width), A (height) in millimetres; Nome, Visivel="N", VisivelSe/OcultoSe,
// Estica="S" (grows with its band), Bordas ("Todas" or letters E T D B), Espessura (pixels),
// Cor (fill, "#RRGGBB"). Texto: its text (attribute Texto or the element's content),
// Fonte, Tamanho, Negrito, Italico, Sublinhado, CorFonte, Alinhamento
// (Esquerda|Centro|Direita|Justificado), Vertical (Topo|Meio|Base), Quebra="S" (wraps),
// Expande="S" (grows downwards), Angulo (0|90|270), Mascara (number mask for numeric
// fields, Brazilian separators), FormatoData, Html="S" (<b> <i> <u> as markup). Barras: Tipo (Code128A|Code128B|Code128C|
// I2de5), Texto. QRCode: Texto. Imagem: Campo="<dataset>.<field>" (picture bytes) or
// Arquivo, Ajuste (Esticar|Proporcional|Original), Centralizar, Suave. Linha: Espessura,
// Cor (horizontal when A is 0). Retangulo: Espessura, CorBorda, Preenchimento.
//
// References in texts: [Dataset."Field"] (or [Dataset.Field]) reads the dataset's current
// record (a closed or empty dataset reads ""); [Pagina#] and [TotalPaginas#] the page number
// and page count of the preparation; [Name] a report variable: its value (an expression:
// 'text' between single quotes is that text, anything else is read as template text), else
// the value that OnGetValue gives. An unknown dataset, field or variable raises EReport
// when the text is printed. A condition (VisivelSe) holds when its text is not empty and not
// "0", "N", "F", "False" or "Não".
//
// One report, one thread. Datasets are not owned and must outlive the preparations.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/report/report.h"

namespace db {
class TDataSet;
}

namespace report {

class TTemplateReport {
public:
  TTemplateReport();
  ~TTemplateReport();
  TTemplateReport(const TTemplateReport&) = delete;
  TTemplateReport& operator=(const TTemplateReport&) = delete;

  // Replaces the loaded template. EReport "Modelo de relatório inválido: <reason>" for text
  // that is not a template (a document with a DOCTYPE is refused); the file's own read error
  // (rtl::EFOpenError) for a file that cannot be read. On failure no template is loaded.
  void LoadFromFile(const std::string& fileName);
  void LoadFromText(const std::string& text);
  bool Loaded() const;
  // The file of the last LoadFromFile; "" after LoadFromText. Settable as the document name.
  std::string FileName;

  // The datasets the templates reach by name, in registration order.
  void ClearDataSets();
  void AddDataSet(const std::string& name, db::TDataSet& dataSet);
  const std::vector<std::pair<std::string, db::TDataSet*>>& DataSets() const;

  // A variable's expression ("'S'" is the text S); replaces the template's default until
  // the next load.
  void SetVariable(const std::string& name, const std::string& expression);
  void ClearVariables();
  // Asked for a name that is neither a dataset field nor a variable; `handled` true keeps
  // `value`.
  std::function<void(const std::string& name, std::string& value, bool& handled)> OnGetValue;

  // Before each object (a page at the start of its preparation, a band, a control) is
  // printed; it may change the object (visibility, a picture's contents).
  std::function<void(TReportObject& sender)> OnBeforePrint;

  // The template's pages (each its own page set-up, margins included).
  int PageCount() const;
  TPageSetup& PageSetup(int page);
  // A page, band or control of the loaded template; null when none.
  TReportObject* FindObject(const std::string& name) const;

  // Lays the template out with the datasets as they are now. clearLastReport false appends
  // the new pages after those prepared before (numbered apart). True when pages were made;
  // false without a template. Errors of a reference or an event pass out and leave the
  // pages prepared before as they were.
  bool PrepareReport(bool clearLastReport = true);
  TPreparedPages& PreparedPages();

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace report
