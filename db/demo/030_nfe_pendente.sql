-- An NF-e (model 55) the emission console has not sent yet: no duty of the monitor sends an
-- NF-e from its row, so the cycle reports it among the company's open notes in the totals
-- it gives the maker.
INSERT INTO nota (codigo, empresa, tipo, status, serie, nota, saidaentrada, data, dataemissao,
  natureza, cliente, usuario, totalproduto, total, proprioterceiro)
VALUES (2, 1, 2, 'A', '1', '1', 'S', NOW(), CURRENT_DATE, 1, 0, 1, 85, 85, 0);
INSERT INTO items_nota (codigo, cod_nota, item, produto, unidade, natureza, ncm, quantidade,
  valor, desconto, total, origem_mercadoria, situa_tribut, situa_tribut_pis,
  situa_tribut_cofins, data)
VALUES (2, 2, 1, 1, 1, 5102, '22021000', 10, 8.5, 0, 85, '0', '00', '01', '01', NOW());
