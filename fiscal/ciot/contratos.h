// The CIOT component's requests about to be sent: TContratos, a list of TContrato, each
// owning one TCIOT, the writer dispatcher with the configured operator's layout, a reader and
// the INI reader and writer, and the request text as generated (XMLOriginal) and in its
// ready-to-send UTF-8 form (XMLAssinado; no digital signature is applied). Requests are saved
// as "<yyyymmddhhnnss>-CIOT.xml" under Arquivos().GetPathCIOT. Every saved or mailed copy has
// the operator's credentials (Senha, Token, Integrador) blanked; the text sent keeps them.
// The list belongs to its component and to that component's thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fiscal/ciot/layouts/ciot_w.h"

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace dfe {
class TLeitor;
}

namespace ciot {

struct TCIOT;
class TCIOTIniReader;
class TCIOTIniWriter;
class TConfiguracoesCIOT;
class TRUViCIOT;

// The request text with the content of every Senha, Token and Integrador element (any
// prefix) emptied: what saved and mailed copies hold.
std::string OcultarCredenciais(const std::string& xml);

// The reader of a loaded request: it keeps the text and fills nothing of the model.
class TCIOTR {
public:
  TCIOTR();
  ~TCIOTR();
  dfe::TLeitor& Leitor() { return *leitor_; }
  bool LerXml();

private:
  std::unique_ptr<dfe::TLeitor> leitor_;
};

class TContrato {
public:
  explicit TContrato(TRUViCIOT& owner);
  ~TContrato();
  TContrato(const TContrato&) = delete;
  TContrato& operator=(const TContrato&) = delete;

  TCIOT& CIOT() const { return *ciot_; }
  TCIOTW& Writer() const { return *writer_; }

  // The request text: options and environment from the configuration into the layout, the
  // layout of Geral().Integradora, the body, then Alertas. Alerts never raise.
  std::string GerarXML();
  // GerarXML, the UTF-8 form into XMLAssinado and XMLOriginal (without declaration), and,
  // with Arquivos().Salvar(), the file (NomeArq, else the standard name).
  void Assinar();
  bool LerXML(const std::string& xml);
  bool LerArqIni(const std::string& ini);
  // Writes XMLOriginal (generated first when empty) to the standard full name of nome and
  // pasta; the core's Gravar result.
  bool GravarXML(const std::string& nomeArquivo = "", const std::string& pathArquivo = "");
  bool GravarStream(rtl::TStream& stream);
  // Mails the request as "<NumID>-CIOT.xml"; without a mail component the core's error.
  void EnviarEmail(const std::string& para, const std::string& assunto,
                   const rtl::TStringList* mensagem = nullptr,
                   const rtl::TStringList* cc = nullptr,
                   const rtl::TStringList* anexos = nullptr,
                   const rtl::TStringList* replyTo = nullptr);
  std::string GerarCIOTIni();

  const std::string& XML() const { return xmlOriginal_; }
  const std::string& XMLOriginal() const { return xmlOriginal_; }
  // Brought to UTF-8 form with its declaration; XMLAssinado follows when it holds a
  // signature, else it is emptied.
  void SetXMLOriginal(const std::string& xml);
  // Prepared through Assinar when empty.
  const std::string& XMLAssinado();
  void SetXMLAssinado(const std::string& xml) { xmlAssinado_ = xml; }
  const std::string& Alertas() const { return alertas_; }
  const std::string& NomeArq() const { return nomeArq_; }
  void SetNomeArq(const std::string& v) { nomeArq_ = v; }
  bool Confirmado() const { return true; }
  bool Processado() const { return true; }
  std::string Msg() const { return ""; }
  // The current time as "yyyymmddhhnnss", read anew on every use.
  std::string NumID() const;

  std::string CalcularNomeArquivo() const;
  std::string CalcularPathArquivo() const;
  std::string CalcularNomeArquivoCompleto(const std::string& nome = "",
                                          const std::string& pasta = "") const;

private:
  TConfiguracoesCIOT& Configuracoes() const;

  TRUViCIOT& owner_;
  std::unique_ptr<TCIOT> ciot_;
  std::unique_ptr<TCIOTW> writer_;
  std::unique_ptr<TCIOTR> reader_;
  std::unique_ptr<TCIOTIniReader> iniReader_;
  std::unique_ptr<TCIOTIniWriter> iniWriter_;
  std::string xmlOriginal_, xmlAssinado_, alertas_, nomeArq_;
};

class TContratos {
public:
  explicit TContratos(TRUViCIOT& owner);
  ~TContratos();
  TContratos(const TContratos&) = delete;
  TContratos& operator=(const TContratos&) = delete;

  TRUViCIOT& RUViCIOT() const { return owner_; }
  int Count() const { return static_cast<int>(itens_.size()); }
  // Outside 0..Count()-1 raises rtl::EArgumentOutOfRangeException.
  TContrato& Items(int i) const;
  TContrato& Add();
  TContrato& Insert(int i);
  void Clear() { itens_.clear(); }

  void Assinar();
  void GerarCIOT();
  // The first contract's INI; "" for an empty list.
  std::string GerarIni();
  // Each appends contracts; true when the list is not empty afterwards. A text holding
  // several requests, each closed by "</CIOT>", gives one contract each.
  bool LoadFromFile(const std::string& caminho, bool gerarCIOT = true);
  bool LoadFromStream(rtl::TStream& stream, bool gerarCIOT = true);
  bool LoadFromString(const std::string& texto, bool gerarCIOT = true);
  bool LoadFromIni(const std::string& ini);
  // Every contract's file under the name and folder of the argument, stopping at the first
  // failure; true for an empty list.
  bool GravarXML(const std::string& pathNomeArquivo = "");

private:
  TRUViCIOT& owner_;
  std::vector<std::unique_ptr<TContrato>> itens_;
};

}  // namespace ciot
