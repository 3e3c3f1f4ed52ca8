// The operator layouts that turn one TCIOT into a request body, and the dispatcher TCIOTW
// that holds the layout of the configured integrator: TCIOTW_eFrete (SOAP body with the
// operator's prefixes), TCIOTW_Pamcard (key/value pairs under arg0), TCIOTW_ANTT (the
// agency's JSON) and TCIOTW_REPOM (an empty body). A layout writes into its Gerador's
// ArquivoFormatoXML and ListaDeAlertas and never refuses a request: missing or oversized
// values are alerts, and GerarXml is true when there are none. Each writing starts from an
// empty text; nothing is kept between calls. One thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/ciot/conversao_ciot.h"
#include "fiscal/core/gerador.h"

namespace ciot {

struct TCIOT;

struct TCIOTWOpcoes {
  bool AjustarTagNro = true;
  bool NormatizarMunicipios = false;
  std::string PathArquivoMunicipios;
  bool ValidarInscricoes = false;
};

class TCIOTWClass {
public:
  TCIOTWClass() = default;
  virtual ~TCIOTWClass() = default;
  TCIOTWClass(const TCIOTWClass&) = delete;
  TCIOTWClass& operator=(const TCIOTWClass&) = delete;

  virtual std::string ClassName() const { return "TCIOTWClass"; }
  // The base raises ERUViDFeException "<class>.ObterNomeArquivo, não implementado".
  virtual std::string ObterNomeArquivo();
  // The base raises ERUViDFeException "<class>.GerarXml, não implementado".
  virtual bool GerarXml();

  TCIOT* CIOT() const { return ciot_; }
  void SetCIOT(TCIOT* ciot) { ciot_ = ciot; }
  // The web-service environment code: 1 production, 2 homologation.
  int Ambiente = 0;
  dfe::TGerador& Gerador() { return gerador_; }
  TCIOTWOpcoes& Opcoes() { return opcoes_; }
  TVersaoCIOT VersaoDF = ve500;  // kept; no layout reads it

protected:
  // Empties the alerts, the XML and the TXT layout and text.
  void Limpar();

  TCIOT* ciot_ = nullptr;
  dfe::TGerador gerador_;
  TCIOTWOpcoes opcoes_;
};

class TCIOTW_REPOM : public TCIOTWClass {
public:
  std::string ClassName() const override { return "TCIOTW_REPOM"; }
  std::string ObterNomeArquivo() override { return ""; }
  bool GerarXml() override;
};

class TCIOTW_eFrete : public TCIOTWClass {
public:
  std::string ClassName() const override { return "TCIOTW_eFrete"; }
  std::string ObterNomeArquivo() override { return ""; }
  bool GerarXml() override;
};

class TCIOTW_Pamcard : public TCIOTWClass {
public:
  std::string ClassName() const override { return "TCIOTW_Pamcard"; }
  bool GerarXml() override;

  int IndiceFavorecido() const { return indiceFavorecido_; }
  int IndicePessoaFiscal() const { return indicePessoaFiscal_; }

private:
  friend class TPamcardEscrita;
  int indiceFavorecido_ = 0;
  int indicePessoaFiscal_ = 0;
};

class TCIOTW_ANTT : public TCIOTWClass {
public:
  std::string ClassName() const override { return "TCIOTW_ANTT"; }
  std::string ObterNomeArquivo() override { return ""; }
  bool GerarXml() override;
};

// Holds the layout of Integradora; a new value replaces the layout by a fresh one bound to
// the same model (with default options).
class TCIOTW {
public:
  explicit TCIOTW(TCIOT& ciot);
  TCIOTW(const TCIOTW&) = delete;
  TCIOTW& operator=(const TCIOTW&) = delete;

  // Integradora iNone and a fresh base layout, not bound to a model.
  void Clear();
  TCIOTIntegradora Integradora() const { return integradora_; }
  void SetIntegradora(TCIOTIntegradora v);
  TCIOTWClass& CIOTWClass() const { return *layout_; }
  TCIOT& CIOT() const { return ciot_; }
  bool GerarXml() { return layout_->GerarXml(); }

private:
  TCIOT& ciot_;
  TCIOTIntegradora integradora_ = iNone;
  std::unique_ptr<TCIOTWClass> layout_;
};

}  // namespace ciot
