// The readers of the São Paulo layout (family loSP: SP and NotaBlu): the RPS its writer
// writes, and the NFS-e the municipality returns ("NFe", or "CompNfse"). SP's aliquots are
// fractions (0.05) and come back as percentages.
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using namespace leitura;

namespace {

using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe3;

TnfseTTributacaoRPS TributacaoSP(const std::string& s) {
  bool ok = false;
  return StrToTributacaoRPS(ok, s);
}

// The address of "EnderecoPrestador" or "EnderecoTomador" in the current group.
void EnderecoSP(dfe::TLeitor& l, TEndereco& e, bool nome) {
  e.Endereco = Texto(l, "Logradouro");
  e.Numero = Texto(l, "NumeroEndereco");
  e.Complemento = Texto(l, "ComplementoEndereco");
  e.Bairro = Texto(l, "Bairro");
  e.CodigoMunicipio = Texto(l, "Cidade");
  e.UF = Texto(l, "UF");
  e.CEP = Texto(l, "CEP");
  if (nome) e.xMunicipio = CodIBGEToCidade(CodigoInteiro(e.CodigoMunicipio));
}

}  // namespace

bool TNFSeR::LerRPS_SP() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  if (Extrai(l, 1, "RPS")) {
    n.DataEmissaoRps = Data(l, "DataEmissao", tcDat);
    n.Status = rtl::UpperCase(Texto(l, "StatusRPS")) == "C" ? srCancelado : srNormal;
    n.TipoTributacaoRPS = TributacaoSP(Texto(l, "TributacaoRPS"));
    n.Servico.Discriminacao = Texto(l, "Discriminacao");
    n.Servico.CodigoTributacaoMunicipio = Texto(l, "CodigoServico");
    v.ValorServicos = Moeda(l, "ValorServicos");
    v.ValorDeducoes = Moeda(l, "ValorDeducoes");
    v.Aliquota = Decimal(l, "AliquotaServicos", tcDe3);
    if (Provedor == proSP) v.Aliquota *= 100;
    v.IssRetido = rtl::LowerCase(Texto(l, "ISSRetido")) == "true" ? stRetencao : stNormal;
    v.ValorPis = Moeda(l, "ValorPIS");
    v.ValorCofins = Moeda(l, "ValorCOFINS");
    v.ValorInss = Moeda(l, "ValorINSS");
    v.ValorIr = Moeda(l, "ValorIR");
    v.ValorCsll = Moeda(l, "ValorCSLL");
    v.AliquotaPis = Moeda(l, "AliquotaPIS");
    v.AliquotaCofins = Moeda(l, "AliquotaCOFINS");
    v.AliquotaInss = Moeda(l, "AliquotaINSS");
    v.AliquotaIr = Moeda(l, "AliquotaIR");
    v.AliquotaCsll = Moeda(l, "AliquotaCSLL");
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(l, "InscricaoMunicipalTomador");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(l, "InscricaoEstadualTomador");
    t.RazaoSocial = Texto(l, "RazaoSocialTomador");
    t.Contato.Email = Texto(l, "EmailTomador");
    n.OutrasInformacoes = n.Servico.Discriminacao;
  }
  LerItemListaServico();
  if (Extrai(l, 2, "EnderecoTomador")) EnderecoSP(l, n.Tomador.Endereco, false);
  if (Extrai(l, 1, "ChaveRPS")) {
    n.Prestador.InscricaoMunicipal = Texto(l, "InscricaoPrestador");
    n.IdentificacaoRps.Serie = Texto(l, "SerieRPS");
    n.IdentificacaoRps.Tipo = trRPS;
    n.IdentificacaoRps.Numero = Texto(l, "NumeroRPS");
    n.InfID.ID = Digitos(n.IdentificacaoRps.Numero);
  }
  if (Extrai(l, 1, "CPFCNPJTomador")) n.Tomador.IdentificacaoTomador.CpfCnpj = l.rCampoCNPJCPF();
  return true;
}

bool TNFSeR::LerNFSe_SP() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  if (!Extrai(l, 1, "NFe") && !Extrai(l, 1, "CompNfse")) return false;
  const double fator = Provedor == proSP ? 100 : 1;
  n.dhRecebimento = rtl::Now();
  n.Protocolo = Texto(l, "NumeroLote");
  n.NumeroLote = n.Protocolo;
  n.DataEmissao = Data(l, "DataEmissaoNFe", tcDatHor);
  n.DataEmissaoRps = Data(l, "DataEmissaoRPS", tcDat);
  const bool cancelada = Texto(l, "StatusNFe") == "C";
  n.Status = cancelada ? srCancelado : srNormal;
  n.Cancelada = cancelada ? snSim : snNao;
  n.TipoTributacaoRPS = TributacaoSP(Texto(l, "TributacaoNFe"));
  n.OptanteSimplesNacional = Texto(l, "OpcaoSimples") == "0" ? snNao : snSim;
  n.Servico.ItemListaServico = Texto(l, "CodigoServico");
  n.Servico.Discriminacao = Texto(l, "Discriminacao");
  LerItemListaServico();
  LerValoresNotaSP(l, n, fator);
  n.PrestadorServico.RazaoSocial = Texto(l, "RazaoSocialPrestador");
  n.PrestadorServico.Contato.Email = Texto(l, "EmailPrestador");
  n.Tomador.RazaoSocial = Texto(l, "RazaoSocialTomador");
  n.Tomador.Contato.Email = Texto(l, "EmailTomador");

  TIdentificacaoPrestador& id = n.PrestadorServico.IdentificacaoPrestador;
  if (Extrai(l, 2, "ChaveNFe")) {
    id.InscricaoMunicipal = Texto(l, "InscricaoPrestador");
    n.Numero = Texto(l, "NumeroNFe");
    n.CodigoVerificacao = Texto(l, "CodigoVerificacao");
  }
  if (Extrai(l, 2, "ChaveRPS")) {
    id.InscricaoMunicipal = Texto(l, "InscricaoPrestador");
    n.IdentificacaoRps.Numero = Texto(l, "NumeroRPS");
    n.IdentificacaoRps.Serie = Texto(l, "SerieRPS");
    n.IdentificacaoRps.Tipo = trRPS;
    if (n.InfID.ID.empty())
      n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  }
  if (Extrai(l, 2, "CPFCNPJPrestador")) id.Cnpj = Texto(l, "CNPJ");
  if (Extrai(l, 2, "EnderecoPrestador")) {
    n.PrestadorServico.Endereco.TipoLogradouro = Texto(l, "TipoLogradouro");
    EnderecoSP(l, n.PrestadorServico.Endereco, true);
  }
  if (Extrai(l, 2, "CPFCNPJTomador")) n.Tomador.IdentificacaoTomador.CpfCnpj = l.rCampoCNPJCPF();
  if (Extrai(l, 2, "EnderecoTomador")) EnderecoSP(l, n.Tomador.Endereco, true);
  return true;
}

}  // namespace nfse_legacy
