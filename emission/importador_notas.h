// TForm_importadornotas ("Importador de Notas"): the screen over nota_importada. It lists the
// rows of an emission period by situation, sends the recipient manifestation events by hand,
// forgets and restores rows, links rows to notes already in the ERP, queries the
// distribution service by NSU or key, previews a row's DANFE, and serves as a picker: a
// double-click on an available row hands its XML and codigo back to the opener. Toolkit-free:
// the listing is a dataset on the central data module's connection and the dialogs, wait
// window and message pump go through common/dialogos.h and platform/ui. The NF-e component
// is the screen's own; the opener supplies how to configure it for the current company and
// how to preview a DANFE. Every value from the service or a row's XML is bound. Main thread.
//
// A manifestation records a state only for an answer the authority registered (135, 136;
// 573 and 596 for awareness, as the monitor's duty); any other answer leaves the row as it
// was.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/db/query.h"
#include "platform/rtl/datetime.h"

namespace nfe {
class TRUViNFe;
}

namespace emission {

class TForm_importadornotas {
public:
  TForm_importadornotas();
  ~TForm_importadornotas();
  TForm_importadornotas(const TForm_importadornotas&) = delete;
  TForm_importadornotas& operator=(const TForm_importadornotas&) = delete;

  // --- Public fields read by the opener ---
  std::string xml;          // the picked row's XML
  int codigo = 0;           // the picked row's codigo
  bool _monitor_nota = false;  // the monitor's mode: every company's rows
  bool Fechou = false;      // the screen asked to close (a pick)

  // --- Filters ---
  enum TSituacao { sTodos, sPendente, sDisponiveis, sImportados, sEsquecida, sRejeitada,
                   sConfirmarOperacao, sCancelado };
  rtl::TDateTime DataInicial = 0, DataFinal = 0;
  TSituacao Situacao = sDisponiveis;
  std::string lblStatus1;  // "NSU atual: ..." of the query by NSU

  // The listing: every column of nota_importada, cod_nota, situacao and desctag; by nsu
  // descending.
  db::TQuery Notas;
  nfe::TRUViNFe& nfe() const { return *nfe_; }

  // --- Seams the opener sets ---
  // Where ERP.INI is (the program's folder + "ERP.INI").
  std::string ArquivoIni;
  // Configures the screen's component for the central data module's current company.
  std::function<void(nfe::TRUViNFe&)> ConfiguraNFeImportador;
  // Previews the DANFE of an XML; empty: the preview is refused as not available.
  std::function<void(nfe::TRUViNFe&, const std::string& xml)> VisualizaDANFE;
  // The pause after each row of the awareness command (2000 ms); empty: none.
  std::function<void(int ms)> Pausa;

  // --- Operations ---
  void FormShow();
  void FormClose();  // writes the period into ERP.INI, section DATAS
  void AtualizaRegistrosGrid();
  void Button1Click() { AtualizaRegistrosGrid(); }  // "Consultar"

  // metodo 1 by the company's highest NSU, 2 by key (nsuEntrada, chaveEntrada).
  void ProcessaNotas(int metodo, int64_t nsuEntrada = 0, const std::string& chaveEntrada = "");
  void SolicitaDownload();
  void ConfirmaOperacao();

  void Vincularnotajimportada1Click();
  void EsquecerDocumento1Click();
  void Esquecertodosdocumentoslistados1Click();
  void Voltarparadisponvel1Click();
  void Voltartodosdocumentoslistados1Click();
  void Donwload1Click();                     // "Manifestar - Ciência da Nota"
  void ManifestarConfirmaodaNota1Click();    // "Manifestar - Confirmação da Nota"
  void Manifestarnota1Click();               // "Manifestar - Desconhecimento da Nota"
  void ManifestarOperaonoRealizada1Click();  // "Manifestar - Operação não Realizada"
  void Visualizarnota1Click();
  void grNotasDblClick();

  // The text colour of a listed row (0xRRGGBB): grey when a note links to it; else blue for
  // "O", green for "S", red for "C", black otherwise.
  static unsigned CorLinha(const std::string& status, bool importado);
  // The caption of a state letter ("" for letters outside the table).
  static std::string Situacao_(const std::string& status, bool importado, bool confirmada);

private:
  // The row's company made current (parametros reopened) and the component configured.
  void PreparaEmpresa(int empresa);
  int Atual() const;
  std::unique_ptr<nfe::TRUViNFe> nfe_;
};

}  // namespace emission
