// The readers of the Equiplano layout (family loEquiplano): the RPS of its writer's
// vocabulary, and the NFS-e the municipality returns in two forms: with an "nfse" element
// (identification, cancellation, taker) or with "nfs..." elements carrying the provider and
// the amounts too.
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using namespace leitura;

namespace {

// A two-character code: trimmed, left-filled with zeros, cut to its first two characters.
std::string DoisDigitos(const std::string& s) {
  std::string t = rtl::Trim(s);
  while (t.size() < 2) t.insert(t.begin(), '0');
  return t.substr(0, 2);
}

}  // namespace

bool TNFSeR::LerRPS_Equiplano() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  const std::string todo = l.Arquivo();
  l.SetGrupo(todo);
  n.IdentificacaoRps.Numero = Texto(l, "nrRps");
  n.IdentificacaoRps.Serie = Texto(l, "nrEmissorRps");
  n.DataEmissao = Data(l, "dtEmissaoNfs", dfe::tcDatHor);
  n.DataEmissaoRps = Data(l, "dtEmissaoRps", dfe::tcDat);
  n.NaturezaOperacao = NaturezaOperacao(Texto(l, "NaturezaOperacao"));
  TValores& v = n.Servico.Valores;
  v.IssRetido = SituacaoTributaria(Texto(l, "isIssRetido"));
  v.ValorLiquidoNfse = Moeda(l, "vlLiquidoRps");

  if (Extrai(l, 2, 1, "prestadorServico")) {
    TDadosPrestador& p = n.PrestadorServico;
    p.RazaoSocial = Texto(l, "nmPrestador");
    p.IdentificacaoPrestador.Cnpj = Texto(l, "nrDocumento");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(l, "nrInscricaoMunicipal");
    p.Endereco.Endereco = Texto(l, "dsEndereco");
    p.Endereco.Numero = Texto(l, "nrEndereco");
    p.Endereco.xPais = Texto(l, "nmPais");
    p.Endereco.xMunicipio = Texto(l, "nmCidade");
    p.Endereco.Bairro = Texto(l, "nmBairro");
    p.Endereco.UF = Texto(l, "nmUf");
    p.Endereco.CEP = Texto(l, "nrCep");
  }
  if (Extrai(l, 2, 1, "tomador")) {
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = Texto(l, "nrDocumento");
    t.IdentificacaoTomador.DocTomadorEstrangeiro = Texto(l, "dsDocumentoEstrangeiro");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(l, "nrInscricaoEstadual");
    t.RazaoSocial = Texto(l, "nmTomador");
    t.Endereco.Endereco = Texto(l, "dsEndereco");
    t.Endereco.Numero = Texto(l, "nrEndereco");
    t.Endereco.Complemento = Texto(l, "dsComplemento");
    t.Endereco.Bairro = Texto(l, "nmBairro");
    t.Endereco.CodigoMunicipio = Texto(l, "nrCidadeIbge");
    t.Endereco.UF = Texto(l, "nmUf");
    t.Endereco.xPais = Texto(l, "nmPais");
    t.Endereco.CEP = Texto(l, "nrCep");
    t.Contato.Telefone = Texto(l, "nrTelefone");
    t.Contato.Email = Texto(l, "dsEmail");
  }
  if (Extrai(l, 2, 1, "listaServicos")) {
    const std::string sub = DoisDigitos(Texto(l, "nrServicoSubItem"));
    const std::string item = DoisDigitos(Texto(l, "nrServicoItem"));
    n.Servico.ItemListaServico = ItemDaLista(item + sub);
    const std::string digitos = Digitos(n.Servico.ItemListaServico);
    n.Servico.xItemListaServico =
        TabServicosExt ? ObterDescricaoServico(digitos) : CodItemServicoToDescricao(digitos);
    v.ValorServicos = Moeda(l, "vlServico");
    v.Aliquota = Decimal(l, "vlAliquota", dfe::tcDe2);
    v.ValorDeducoes = Moeda(l, "vlDeducao");
    v.JustificativaDeducao = Texto(l, "dsJustificativaDeducao");
    v.BaseCalculo = Moeda(l, "vlBaseCalculo");
    v.ValorIss = Moeda(l, "vlIssServico");
    n.Servico.Discriminacao = Texto(l, "dsDiscriminacaoServico");
  }
  if (Extrai(l, 2, 1, "retencoes")) {
    v.ValorCofins = Moeda(l, "vlCofins");
    v.ValorCsll = Moeda(l, "vlCsll");
    v.ValorInss = Moeda(l, "vlInss");
    v.ValorIr = Moeda(l, "vlIrrf");
    v.ValorPis = Moeda(l, "vlPis");
    v.ValorIssRetido = Moeda(l, "vlIss");
    v.AliquotaCofins = Moeda(l, "vlAliquotaCofins");
    v.AliquotaCsll = Moeda(l, "vlAliquotaCsll");
    v.AliquotaInss = Moeda(l, "vlAliquotaInss");
    v.AliquotaIr = Moeda(l, "vlAliquotaIrrf");
    v.AliquotaPis = Moeda(l, "vlAliquotaPis");
  }
  return true;
}

bool TNFSeR::LerNFSe_Equiplano() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  const std::string& texto = l.Arquivo();
  l.SetGrupo(texto);
  const bool formaA = texto.find("<nfse>") != std::string::npos;
  if (!formaA && texto.find("<nfs") == std::string::npos) return false;
  n.Numero = Texto(l, formaA ? "nrNfse" : "nrNfs");
  n.CodigoVerificacao = Texto(l, "cdAutenticacao");
  n.DataEmissao = Data(l, "dtEmissaoNfs", dfe::tcDatHor);
  n.IdentificacaoRps.Numero = Texto(l, "nrRps");
  if (!formaA) {
    TDadosPrestador& p = n.PrestadorServico;
    p.RazaoSocial = Texto(l, "nmPrestador");
    p.NomeFantasia = p.RazaoSocial;
    p.Endereco.Endereco = Texto(l, "dsEndereco");
    p.Endereco.Numero = Texto(l, "nrEndereco");
    p.Endereco.Bairro = Texto(l, "nmBairro");
    p.Endereco.UF = Texto(l, "nmUf");
    p.Endereco.CEP = Texto(l, "nrCEP");
    p.Endereco.xMunicipio = Texto(l, "nmCidade");
    p.Endereco.xPais = Texto(l, "nmPais");
    p.IdentificacaoPrestador.Cnpj = Texto(l, "nrDocumento");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(l, "nrInscricaoMunicipal");
    TValores& v = n.Servico.Valores;
    n.Servico.Discriminacao = Texto(l, "dsDiscriminacaoServico");
    v.ValorServicos = Moeda(l, "vlServico");
    v.Aliquota = Decimal(l, "vlAliquota", dfe::tcDe2);
    v.ValorIss = Moeda(l, "vlImposto");
    v.BaseCalculo = Moeda(l, "vlBaseCalculo");
    if (Texto(l, "isIssRetido") == "Sim") v.ValorIssRetido = Moeda(l, "vlImposto");
    v.ValorPis = Moeda(l, "vlPis");
    v.ValorCofins = Moeda(l, "vlCofins");
    v.ValorIr = Moeda(l, "vlAliquotaIrpj");
    v.ValorCsll = Moeda(l, "vlCsll");
    v.ValorInss = Moeda(l, "vlInss");
  }
  if (Extrai(l, 1, "cancelamento") || Extrai(l, 3, "cancelamento")) {
    n.NfseCancelamento.DataHora = Data(l, "dtCancelamento", dfe::tcDatHor);
    n.MotivoCancelamento = Texto(l, "dsCancelamento");
    n.Status = srCancelado;
    n.Cancelada = snSim;
  }
  if (Extrai(l, 1, "tomadorServico")) {
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(l, "nmTomador");
    t.IdentificacaoTomador.CpfCnpj = Texto(l, "nrDocumento");
    t.Endereco.Endereco = Texto(l, "dsEndereco");
    t.Endereco.Numero = Texto(l, "nrEndereco");
    t.Endereco.xPais = Texto(l, "nmPais");
    t.Endereco.xMunicipio = Texto(l, "nmCidade");
    t.Endereco.CodigoMunicipio = Texto(l, "cdIbge");
    t.Endereco.Bairro = Texto(l, "nmBairro");
    t.Endereco.UF = Texto(l, "nmUf");
    t.Endereco.CEP = Texto(l, "nrCep");
  }
  return true;
}

}  // namespace nfse_legacy
