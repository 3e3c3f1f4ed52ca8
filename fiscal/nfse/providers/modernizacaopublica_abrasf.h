// The ModernizacaoPublica system's ABRASF 2.02 provider: the 2.0x base with signed RPS,
// batches and cancellations, the RPS identified as "rps" + number + series + type, its own
// error list (Erro with ErroID, ErroMensagem, ErroSolucao), and a SOAP 1.1 client that sends
// the ABRASF header and the message as escaped text.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"

namespace nfse {

class TNFSeW_ModernizacaoPublica202 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  // "rps" + the digits of the number + the series + the type code, as rps12A1.
  void DefinirIDRps() override;
};

class TNFSeR_ModernizacaoPublica202 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceModernizacaoPublica202 : public TRUViNFSeXWebserviceSoap11 {
public:
  using TRUViNFSeXWebserviceSoap11::TRUViNFSeXWebserviceSoap11;

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& aCabecalho,
                                           const std::string& aMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& aCabecalho,
                                         const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string SubstituirNFSe(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& cabecalho,
                     const std::string& msg, const std::string& resposta);
};

class TRUViNFSeProviderModernizacaoPublica202 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  // Every Erro of the named list (or of `e`) is an error; there are no alerts.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r,
                           const std::string& lista, const std::string& mensagem) override;
};

}  // namespace nfse
