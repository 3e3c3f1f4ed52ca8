// The INI form of a CIOT request: TCIOTIniWriter turns a TCIOT into INI text and
// TCIOTIniReader fills one from INI text or an INI file. Both cover the operations from
// opLogin to opRegistrarPagamentoQuitacao; any later one raises rtl::Exception
// "Opção não implementada: <operation>". Section "infCIOT" key "Operacao" holds the
// operation's ordinal; the operation's own section is OperacaoToStr of it; lists are
// numbered sections (Viagem001, NotaFiscal001002, Pagamento001, Veiculo1...) read until
// the first whose marker key is missing, empty or "FIM". Numbers and dates use the
// interchange's Brazilian profile (decimal ",", dates dd/mm/yyyy).
//
// Refusals beyond the layout's own: a list longer than its numbering (nine vehicles, 999
// other items) and an INI text that repeats a section header raise ERUViCIOTException,
// since either would silently merge two groups into one.
// Both bind to the TCIOT they were given, which must outlive them. One thread.
#pragma once

#include <string>

#include "fiscal/ciot/conversao_ciot.h"

namespace ciot {

struct TCIOT;

class TCIOTIniWriter {
public:
  explicit TCIOTIniWriter(TCIOT& ciot) : ciot_(ciot) {}
  TCIOT& CIOT() const { return ciot_; }
  // The INI text, lines ended by CR LF, no empty line between sections.
  std::string GravarIni() const;

private:
  TCIOT& ciot_;
};

class TCIOTIniReader {
public:
  explicit TCIOTIniReader(TCIOT& ciot) : ciot_(ciot) {}
  TCIOT& CIOT() const { return ciot_; }
  // Set by the contract list from the configuration; the reading does not consult them.
  TVersaoCIOT VersaoDF = ve500;
  int Ambiente = 0;
  int tpEmis = 0;

  // Fills the TCIOT (appending to its lists, clearing nothing); true. Loading errors:
  // "String INI informada não é válida.", "Arquivo: <name> não encontrado.";
  // "Valor inteiro inválido para TpOperacao: <n>"; "Opção não implementada: <op>". What was
  // read before an error stays.
  bool LerIni(const std::string& textoOuArquivo);

private:
  TCIOT& ciot_;
};

}  // namespace ciot
