// The NFS-e reader of the Giap layout (family loGiap): the document has the shape of the RPS
// ("notaFiscal" with the provider, its address, the taker and the service with its item),
// dates as dd/mm/yyyy. The ISS and the net value are computed from what was read.
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"

namespace nfse_legacy {

using namespace leitura;

bool TNFSeR::LerNFSe_Giap() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  l.SetGrupo(l.Arquivo());
  VersaoXML = "1";
  if (!Extrai(l, 1, "notaFiscal")) return false;
  if (Extrai(l, 2, "dadosPrestador")) {
    n.DataEmissao = Data(l, "dataEmissao", dfe::tcDatVcto);
    n.DataEmissaoRps = n.DataEmissao;
    n.Competencia = rtl::FormatDateTime("mm/yyyy", n.DataEmissao);
    n.Numero = Texto(l, "numeroNota");
    n.IdentificacaoRps.Numero = Texto(l, "numeroRps");
    n.IdentificacaoRps.Serie.clear();
    n.IdentificacaoRps.Tipo = trRPS;
    n.Status = srNormal;
    n.Cancelada = snNao;
    n.CodigoVerificacao = Texto(l, "codigoVerificacao");
    n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = Texto(l, "im");
  }
  n.InfID.ID = Digitos(n.Numero);

  if (Extrai(l, 2, "dadosServico")) {
    TDadosPrestador& p = n.PrestadorServico;
    p.IdentificacaoPrestador.Cnpj.clear();
    p.RazaoSocial.clear();
    p.Endereco.Endereco = Texto(l, "logradouro");
    p.Endereco.Numero = Texto(l, "numero");
    p.Endereco.Bairro = Texto(l, "bairro");
    p.Endereco.Complemento = Texto(l, "complemento");
    p.Endereco.xMunicipio = Texto(l, "cidade");
    p.Endereco.UF = Texto(l, "uf");
    p.Endereco.xPais = Texto(l, "pais");
    p.Endereco.CEP = Texto(l, "cep");
  }

  if (Extrai(l, 2, "dadosTomador")) {
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.InscricaoMunicipal.clear();
    t.IdentificacaoTomador.CpfCnpj = Texto(l, "documento");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(l, "ie");
    t.RazaoSocial = Texto(l, "nomeTomador");
    t.Endereco.TipoLogradouro.clear();
    t.Endereco.Endereco = Texto(l, "logradouro");
    t.Endereco.Numero = Texto(l, "numero");
    t.Endereco.Complemento = Texto(l, "complemento");
    t.Endereco.TipoBairro.clear();
    t.Endereco.Bairro = Texto(l, "bairro");
    t.Endereco.CodigoMunicipio = "0";
    t.Endereco.xMunicipio = Texto(l, "cidade");
    t.Endereco.UF = Texto(l, "uf");
    t.Endereco.CEP = Texto(l, "cep");
    t.Contato.Email = Texto(l, "email");
    t.Contato.Telefone.clear();
  }

  TValores& v = n.Servico.Valores;
  if (Extrai(l, 2, "detalheServico")) {
    v.Aliquota = Decimal(l, "aliquota", dfe::tcDe3);
    v.ValorPis = Moeda(l, "pisPasep");
    v.ValorCofins = Moeda(l, "cofins");
    v.ValorInss = Moeda(l, "inss");
    v.ValorIr = Moeda(l, "ir");
    v.ValorCsll = Moeda(l, "csll");
    v.ValorIssRetido = Moeda(l, "issRetido");
    v.ValorDeducoes = Moeda(l, "deducaoMaterial");
    v.DescontoIncondicionado = Moeda(l, "descontoIncondicional");
    v.IssRetido = v.ValorIssRetido > rtl::Currency() ? stRetencao : stNormal;
    v.AliquotaPis = v.AliquotaCofins = v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = 0;
    n.OutrasInformacoes = Texto(l, "obs");
    if (Extrai(l, 3, "item")) {
      n.Servico.CodigoCnae = Texto(l, "cnae");
      n.Servico.ItemListaServico = Texto(l, "codigo");
      n.Servico.Discriminacao = Texto(l, "descricao");
      v.Aliquota = Decimal(l, "aliquota", dfe::tcDe3);
      v.ValorServicos = Moeda(l, "valor");
    }
  }
  v.ValorIss = rtl::Currency(v.ValorServicos.ToDouble() * v.Aliquota / 100);
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  v.BaseCalculo = v.ValorLiquidoNfse;
  return true;
}

}  // namespace nfse_legacy
