// TRUViCIOT, the CIOT component: the fiscal core's component base with the CIOT
// configuration, the contract list and the operators' web services. Enviar sends the single
// contract of the list and answers the operator's outcome; the model name is "CIOT", with no
// namespace and no schemas. One component, one thread; it owns what it creates.
#pragma once

#include <memory>
#include <string>

#include "fiscal/ciot/conversao_ciot.h"
#include "fiscal/core/dfe.h"

namespace ciot {

class TConfiguracoesCIOT;
class TContratos;
class TWebServices;

class TRUViCIOT : public dfe::TRUViDFe {
public:
  TRUViCIOT();
  ~TRUViCIOT() override;

  TConfiguracoesCIOT& Configuracoes();
  const TConfiguracoesCIOT& Configuracoes() const;
  TContratos& Contratos() const { return *contratos_; }
  TWebServices& WebServices() const { return *webServices_; }
  TStatusRUViCIOT Status() const { return status_; }
  // A new value is stored and OnStatusChange called.
  void SetStatus(TStatusRUViCIOT novo);

  // Sends the one contract of the list: none raises "ERRO: Nenhum CIOT adicionado", more
  // than one "ERRO: Conjunto de CIOT transmitidos (máximo de 1 CIOT) excedido. Quantidade
  // atual: <n>" (both through GerarException), an integrator without a service (REPOM,
  // none) its "não disponível" error; then the request is prepared and sent. True on the
  // operator's success; its refusal raises ERUViDFeException with its code and message. A
  // returned PDF is saved as <nomePDF>.pdf in the download folder.
  bool Enviar(const std::string& nomePDF = "");

  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr,
                   const rtl::TStringList* sCC = nullptr,
                   const rtl::TStringList* anexos = nullptr, rtl::TStream* stream = nullptr,
                   const std::string& nomeArq = "", const rtl::TStringList* sReplyTo = nullptr,
                   const rtl::TStringList* sBCC = nullptr) override;

  std::string GetNomeModeloDFe() const override { return "CIOT"; }
  std::string GetNameSpaceURI() const override { return ""; }
  std::string NomeServicoToNomeSchema(const std::string&) const override { return ""; }

  static bool cStatConfirmado(int valor) { return valor == 100 || valor == 150; }
  static bool cStatProcessado(int valor) {
    return valor == 100 || valor == 110 || valor == 150 || valor == 301 || valor == 302;
  }
  static bool IdentificaSchema(const std::string&) { return true; }
  std::string GerarNomeArqSchema(TLayOutCIOT, double) const { return ""; }

  // The services INI entry of the layout's service in section "CIOT_XX_<P|H>" at the
  // configured version (5.00).
  void LerServicoDeParams(TLayOutCIOT layout, double& versao, std::string& url);
  // "0.00" form of the version found.
  std::string LerVersaoDeParams(TLayOutCIOT layout);
  // A non-service key of the same section ("Namespace-eFrete"); the core's errors when
  // missing.
  std::string LerChaveDeParams(const std::string& chave);

private:
  std::unique_ptr<TContratos> contratos_;
  std::unique_ptr<TWebServices> webServices_;
  TStatusRUViCIOT status_ = stCIOTIdle;
};

}  // namespace ciot
